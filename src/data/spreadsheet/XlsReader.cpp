#include "data/spreadsheet/XlsReader.h"

#include <QDateTime>
#include <QFile>
#include <freexl.h>

namespace {

QVariant cellValue(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("HH:mm:ss"));
    default:
        return {};
    }
}

} // namespace

bool XlsReader::readSheet(const QString& path, int sheetIndex, QList<QVariantList>* rows, QString* error)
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
        QVariantList cells;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK)
                continue;
            const QVariant value = cellValue(cell);
            if (!value.isValid())
                continue;
            cells.resize(c);
            cells.append(value);
        }
        rows->append(cells);
    }
    freexl_close(handle);
    while (!rows->isEmpty() && rows->last().isEmpty())
        rows->removeLast();
    return true;
}
