# Writes the .xls fixture of the spreadsheet reader test with an independent writer (xlwt),
# so that no binary file needs to be committed.
import sys, datetime, xlwt
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("收支")
for c, t in enumerate(["日期", "人员", "单价", "数量"]):
    sheet.write(0, c, t)
sheet.write(1, 0, datetime.date(2024, 3, 15), xlwt.easyxf(num_format_str="yyyy/m/d"))
sheet.write(1, 1, '老王 "阿三" 5%')
sheet.write(1, 2, 12.5)
sheet.write(1, 3, 3)
sheet.write(3, 1, "末行")
sheet.write(3, 4, datetime.datetime(2024, 3, 15, 8, 30), xlwt.easyxf(num_format_str="yyyy-mm-dd hh:mm"))
book.add_sheet("第二").write(0, 0, "二")
book.save(sys.argv[1])
