/*
 * Supplies the daily report template as XML text and a table of rows shaped for it, shared by the
 * report tests. The template lays out rows of dataset frxDBDataset4 with a per-row balance of str4
 * minus str3, sums the columns in the data footer, and sums str3 again per sheet in the page
 * footer. dailyRows fills exactly the columns the template reads, so a count of N rows gives known
 * totals.
 */
#pragma once

#include "data/report/ReportTable.h"

#include <QString>

// Templates and rows shared by the report tests.
namespace SampleTemplates {

// A daily report: title 20 mm, captions 9 mm printed again on each sheet, rows of 7 mm,
// totals 8 mm and a page footer of 10 mm, inside margins of 15 mm at top and bottom.
inline QString daily()
{
    // memo13 has no text of its own and is filled through Report::setText; the &lt; and &gt;
    // escapes are needed because angle brackets cannot stand raw in XML text.
    return QStringLiteral(R"(<report>
<page name="page1" margins="20 15 20 15">
  <reportTitle height="20"><text name="memo13" left="0" top="2" width="170" height="12" bold="true" align="center"/></reportTitle>
  <data dataset="frxDBDataset4">
<header height="9" reprint="true">
  <text left="0" top="0" width="35" height="9">日期</text>
  <text left="35" top="0" width="45" height="9">支出（元）</text>
  <text left="80" top="0" width="45" height="9">收入（元）</text>
  <text left="125" top="0" width="45" height="9">结余（元）</text>
</header>
<masterData height="7">
  <text name="label" left="0" top="0" width="35" height="7">[frxDBDataset4."str2"]</text>
  <text left="35" top="0" width="45" height="7" format="%2.2m">[frxDBDataset4."str3"]</text>
  <text left="80" top="0" width="45" height="7" format="%2.2m">[frxDBDataset4."str4"]</text>
  <text name="balance" left="125" top="0" width="45" height="7" format="%2.2m">[&lt;frxDBDataset4."str4"&gt; - &lt;frxDBDataset4."str3"&gt;]</text>
</masterData>
<footer height="8">
  <text left="0" top="0" width="35" height="8">合计</text>
  <text left="35" top="0" width="45" height="8" format="%2.2m">[SUM(&lt;frxDBDataset4."str3"&gt;)]</text>
  <text left="80" top="0" width="45" height="8" format="%2.2m">[SUM(&lt;frxDBDataset4."str4"&gt;)]</text>
  <text left="125" top="0" width="45" height="8" format="%2.2m">[SUM(&lt;frxDBDataset4."str4"&gt;) - SUM(&lt;frxDBDataset4."str3"&gt;)]</text>
</footer>
  </data>
  <pageFooter height="10">
<text name="pageNumber" left="0" top="3" width="170" height="6">第 [Page#] 页 共 [TotalPages#] 页</text>
<text name="pageSum" left="125" top="3" width="45" height="6" format="%2.2m">[SUM(&lt;frxDBDataset4."str3"&gt;)]</text>
  </pageFooter>
</page>
</report>)");
}

// Day N gets an empty str1, the label "N日", an expenditure of N and an income of 100, so 100 rows
// sum to 5050 and 10000 with a balance of 4950. The parent owns the table; with nullptr the caller
// must delete it.
inline ReportTable* dailyRows(int count, QObject* parent)
{
    auto* rows = new ReportTable(
        {QStringLiteral("str1"), QStringLiteral("str2"), QStringLiteral("str3"), QStringLiteral("str4")},
        parent);
    for (int day = 1; day <= count; ++day)
        rows->appendRow({QString(), QStringLiteral("%1日").arg(day), double(day), 100.0});
    return rows;
}

} // namespace SampleTemplates
