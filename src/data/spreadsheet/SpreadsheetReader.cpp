/*
 * Chooses the reader for a spreadsheet file by its first four bytes, falls back to the extension
 * for plain text, and passes the sheet index on.
 */
#include "data/spreadsheet/SpreadsheetReader.h"

#include "data/spreadsheet/CsvReader.h"
#include "data/spreadsheet/XlsReader.h"
#include "data/spreadsheet/XlsxReader.h"

#include <QFile>
#include <QFileInfo>

bool SpreadsheetReader::read(const QString& path, QList<SheetRow>* rows, QString* error)
{
    // The first sheet is index 0.
    return read(path, 0, rows, error);
}

bool SpreadsheetReader::read(const QString& path, int sheetIndex, QList<SheetRow>* rows, QString* error)
{
    rows->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("无法打开文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    // A file saved under the other extension still opens: the first bytes tell the format.
    const QByteArray magic = file.read(4);
    // The file is closed before dispatch because each reader opens the path itself; a file shorter
    // than four bytes matches neither signature and goes on to the extension check.
    file.close();
    if (magic == QByteArrayLiteral("PK\x03\x04"))
        return XlsxReader(path).readSheet(sheetIndex, rows, error);
    if (magic == QByteArrayLiteral("\xD0\xCF\x11\xE0"))
        return XlsReader::readSheet(path, sheetIndex, rows, error);
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1StringView("csv") || suffix == QLatin1StringView("txt")) {
        // A csv or txt file holds a single sheet, so any other index is refused as a missing
        // sheet.
        if (sheetIndex == 0)
            return CsvReader::read(path, rows, error);
        *error = QStringLiteral("%1 中没有第 %2 个工作表").arg(path).arg(sheetIndex + 1);
        return false;
    }
    *error = QStringLiteral("%1 不是 xlsx、xls 或 csv 文件").arg(path);
    return false;
}
