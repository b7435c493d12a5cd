# Writes an .xls whose first cell is the number given, formatted as a date, with an
# independent writer (xlwt): FreeXL turns such cells into date texts itself.
import sys, xlwt
book = xlwt.Workbook(encoding="utf-8")
book.add_sheet("日期").write(0, 0, float(sys.argv[2]), xlwt.easyxf(num_format_str="yyyy/m/d"))
book.save(sys.argv[1])
