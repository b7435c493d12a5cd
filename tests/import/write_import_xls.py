# Writes the .xls fixtures of the import tests with an independent writer (xlwt), so that no
# binary file needs to be committed. Usage: write_import_xls.py good|badprice|header PATH
import sys, datetime, xlwt
kind, path = sys.argv[1], sys.argv[2]
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("收支")
titles = ["日期", "人员", "收支方式", "类别", "项目", "标记", "单价", "数量", "备注"]
for c, t in enumerate(titles):
    sheet.write(0, c, t)
day = xlwt.easyxf(num_format_str="yyyy/m/d")
rows = []
if kind == "good":
    rows = [
        [datetime.date(2024, 3, 1), " 张三 ", "现金", "餐饮", "午餐", "-", 25.5, 2, '面馆 "老王"'],
        ["2024/3/2", "李四", "银行卡", "工资", "月薪", "+", "8000", 1, "三月"],
        ["2024-03-03", "王五", "支付宝", "交通", "地铁", "-", 4, " 10 ", "备注, 含逗号"],
    ]
elif kind == "badprice":
    rows = [
        [datetime.date(2024, 3, 1), "张三", "现金", "餐饮", "午餐", "-", 25.5, 2, "第一"],
        ["2024/3/2", "李四", "银行卡", "工资", "月薪", "+", 8000, 1, "第二"],
        ["2024/3/3", "王五", "现金", "餐饮", "晚餐", "-", "abc", 1, "第三"],
        ["2024/3/4", "王五", "现金", "餐饮", "晚餐", "-", 9, 1, "第四"],
    ]
for r, row in enumerate(rows, start=1):
    for c, value in enumerate(row):
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, day)
        else:
            sheet.write(r, c, value)
book.save(path)
