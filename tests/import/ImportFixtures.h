#pragma once

#include "data/spreadsheet/SpreadsheetWriter.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QVariantList>

// The sheets of the import tests, written by three independent means: xlwt for .xls, the
// program's own writer for .xlsx, and a GBK text file for .csv.
namespace ImportFixtures {

inline const QStringList& titles()
{
    static const QStringList t = {"日期", "人员", "收支方式", "类别", "项目", "标记", "单价", "数量", "备注"};
    return t;
}

// Runs the xlwt script; kind is good, badprice or header.
inline bool writeXls(const QString& kind, const QString& path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(IMPORT_XLS_SCRIPT), kind, path});
    return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

// Writes the titles and rows as an .xlsx sheet: QDate cells as dates, doubles as numbers, the rest as text.
inline bool writeXlsx(const QString& path, const QList<QVariantList>& rows)
{
    SpreadsheetWriter writer(path, QStringLiteral("收支"));
    for (int c = 0; c < titles().size(); ++c)
        writer.writeTitle(0, c, titles().at(c));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant& v = rows.at(r).at(c);
            if (v.typeId() == QMetaType::QDate)
                writer.writeDate(r + 1, c, v.toDate());
            else if (v.typeId() == QMetaType::Double)
                writer.writeNumber(r + 1, c, v.toDouble());
            else
                writer.writeText(r + 1, c, v.toString());
        }
    }
    return writer.close();
}

// Writes lines (already quoted as CSV) in GBK.
inline bool writeGbkCsv(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return !gbk.hasError() && file.write(bytes) == bytes.size();
}

} // namespace ImportFixtures
