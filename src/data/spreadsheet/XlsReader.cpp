/*
 * Turns one .xls worksheet into SheetRow values. FreeXlChild reads the cells in a separate
 * process, each cell is rebuilt as a FreeXL_CellValue and converted by cellValue, and rows are
 * added until they reach the cell's row. Dates, times and moments arrive as text and are parsed to
 * QDate, QDateTime or QTime, and one text that does not parse fails the whole read. Empty rows at
 * the end are dropped.
 */
#include "data/spreadsheet/XlsReader.h"

#include "data/spreadsheet/FreeXlChild.h"

#include <QDateTime>
#include <QFile>
#include <freexl.h>

namespace {

// The value of one cell; false for a date, time or moment FreeXL gives as a text that is none
// (the 29 February 1900 that the 1900 date system counts, serials it cannot place).
bool cellValue(const FreeXL_CellValue& cell, QVariant* value)
{
    switch (cell.type) {
    // Integers become double, so every number in a row is a double.
    case FREEXL_CELL_INT:
        *value = double(cell.value.int_value);
        return true;
    case FREEXL_CELL_DOUBLE:
        *value = cell.value.double_value;
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        // An empty string is stored as an empty cell.
        const QString text = QString::fromUtf8(cell.value.text_value);
        *value = text.isEmpty() ? QVariant() : QVariant(text);
        return true;
    }
    // The date text is parsed as ISO yyyy-MM-dd; any other text gives an invalid date and false.
    case FREEXL_CELL_DATE:
        *value = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
        return value->toDate().isValid();
    case FREEXL_CELL_DATETIME:
        *value = QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return value->toDateTime().isValid();
    case FREEXL_CELL_TIME:
        *value = QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
        return value->toTime().isValid();
    // Other cell types read as empty without failing.
    default:
        *value = QVariant();
        return true;
    }
}

} // namespace

bool XlsReader::readSheet(const QString& path, int sheetIndex, QList<SheetRow>* rows, QString* error)
{
    rows->clear();
    QList<FreeXlChild::Cell> cells;
    switch (FreeXlChild::read(QFile::encodeName(path), sheetIndex, &cells)) {
    case FreeXlChild::Outcome::Read:
        break;
    case FreeXlChild::Outcome::NotAWorkbook:
        *error = QStringLiteral("无法打开文件 %1：不是可读的 xls 工作簿").arg(path);
        return false;
    case FreeXlChild::Outcome::NoSuchSheet:
        *error = QStringLiteral("%1 中没有第 %2 个工作表").arg(path).arg(sheetIndex + 1);
        return false;
    case FreeXlChild::Outcome::Crashed:
        *error = QStringLiteral("无法打开文件 %1：xls 工作簿已损坏，无法读取").arg(path);
        return false;
    }
    for (const FreeXlChild::Cell& read : cells) {
        FreeXL_CellValue cell;
        // text_value points into read.text, which stays alive in cells while cellValue reads it.
        cell.type = read.type;
        if (read.type == FREEXL_CELL_INT)
            cell.value.int_value = int(read.integer);
        else if (read.type == FREEXL_CELL_DOUBLE)
            cell.value.double_value = read.number;
        else
            cell.value.text_value = read.text.constData();
        QVariant value;
        // On the first date that does not parse, the rows built so far are dropped and the message
        // names the cell and quotes its text.
        if (!cellValue(cell, &value)) {
            *error = QStringLiteral("%1 第 %2 行第 %3 列的日期无效：%4")
                         .arg(path)
                         .arg(read.row + 1)
                         .arg(read.column + 1)
                         .arg(QString::fromLatin1(read.text));
            rows->clear();
            return false;
        }
        // Rows are appended up to the cell's row, so rows without cells become empty SheetRows.
        while (rows->size() <= qsizetype(read.row))
            rows->append(SheetRow());
        (*rows)[qsizetype(read.row)].set(read.column, value);
    }
    // Rows whose cells all converted to empty values stay empty and are trimmed here when they
    // come last.
    while (!rows->isEmpty() && rows->last().isEmpty())
        rows->removeLast();
    return true;
}
