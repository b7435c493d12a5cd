#include "data/spreadsheet/XlsReader.h"

#include <QDateTime>
#include <QFile>
#include <freexl.h>

namespace {

// The value of one cell; false for a date, time or moment FreeXL gives as a text that is none
// (the 29 February 1900 that the 1900 date system counts, serials it cannot place).
bool cellValue(const FreeXL_CellValue& cell, QVariant* value)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        *value = double(cell.value.int_value);
        return true;
    case FREEXL_CELL_DOUBLE:
        *value = cell.value.double_value;
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        *value = text.isEmpty() ? QVariant() : QVariant(text);
        return true;
    }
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
    default:
        *value = QVariant();
        return true;
    }
}

} // namespace

bool XlsReader::readSheet(const QString& path, int sheetIndex, QList<SheetRow>* rows, QString* error)
{
    rows->clear();
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        *error = QStringLiteral("无法打开文件 %1：不是可读的 xls 工作簿").arg(path);
        return false;
    }
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (sheetIndex < 0 || unsigned(sheetIndex) >= sheets ||
        freexl_select_active_worksheet(handle, (unsigned short)sheetIndex) != FREEXL_OK) {
        freexl_close(handle);
        *error = QStringLiteral("%1 中没有第 %2 个工作表").arg(path).arg(sheetIndex + 1);
        return false;
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    freexl_worksheet_dimensions(handle, &rowCount, &columnCount);
    for (unsigned int r = 0; r < rowCount; ++r) {
        SheetRow cells;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                continue;
            QVariant value;
            if (!cellValue(cell, &value)) {
                // The text belongs to the handle: take it before closing.
                *error = QStringLiteral("%1 第 %2 行第 %3 列的日期无效：%4")
                             .arg(path)
                             .arg(r + 1)
                             .arg(c + 1)
                             .arg(QString::fromLatin1(cell.value.text_value));
                freexl_close(handle);
                rows->clear();
                return false;
            }
            cells.set(c, value);
        }
        rows->append(cells);
    }
    freexl_close(handle);
    while (!rows->isEmpty() && rows->last().isEmpty())
        rows->removeLast();
    return true;
}
