/*
 * Exports prepared sheets to an xlsx file as a grid. The left edges of text items, rounded to
 * whole millimetres, define the columns across the whole report. Items on a sheet whose tops lie
 * within half a millimetre form one row, and rows run on from sheet to sheet. Numbers go in as
 * numbers or money, bold texts as titles and the rest as text, into a .part file that replaces the
 * target only after it is closed.
 */
#include "data/report/ReportSpreadsheetExport.h"

#include "data/Format.h"
#include "data/spreadsheet/SpreadsheetWriter.h"

#include <QFile>
#include <QMap>
#include <algorithm>
#include <cmath>

namespace {

// Boxes whose edges differ by less than this share a column or a row.
constexpr double Snap = 1.0;
// Spreadsheet column widths are in characters of about two millimetres.
constexpr double MillimetresPerCharacter = 2.0;

bool exported(const PreparedItem& item)
{
    // Repeated headers, page footers, lines and empty texts are left out, so each printed value
    // appears once.
    return item.kind == PreparedItem::Kind::Text && !item.repeated &&
           item.band != ReportBand::Kind::PageFooter && !item.text.isEmpty();
}

int columnKey(const PreparedItem& item)
{
    // The key is the left edge rounded to whole millimetres: 12.4 gives 12 and 12.6 gives 13.
    return int(std::lround(item.rect.left() / Snap));
}

} // namespace

bool ReportSpreadsheetExport::write(const PreparedReport& report, const QString& path, QString* error,
                                    const Progress& progress)
{
    error->clear();
    // Each column's width is that of the widest exported item starting there. QMap keeps its keys
    // ascending, so columns run left to right, and a 40 mm item gives a width of 20 characters.
    QMap<int, double> columnWidths;
    for (const PreparedPage& page : report.pages) {
        for (const PreparedItem& item : page.items) {
            if (exported(item))
                columnWidths[columnKey(item)] =
                    std::max(columnWidths.value(columnKey(item)), item.rect.width());
        }
    }
    const QList<int> columns = columnWidths.keys();

    // Written beside the target first, so a failed or stopped export leaves an older file intact.
    const QString partial = path + QStringLiteral(".part");
    SpreadsheetWriter writer(partial);
    if (!writer.isOpen()) {
        *error = writer.error();
        return false;
    }
    for (int column = 0; column < columns.size(); ++column)
        writer.setColumnWidth(column, columnWidths.value(columns.at(column)) / MillimetresPerCharacter);

    // row runs across all sheets, so the second sheet's rows follow the first's without a gap.
    int row = -1;
    for (int p = 0; p < report.pages.size(); ++p) {
        QList<const PreparedItem*> items;
        for (const PreparedItem& item : report.pages.at(p).items) {
            if (exported(item))
                items.append(&item);
        }
        // The stable sort by top keeps items at the same height in the order they were placed.
        std::stable_sort(items.begin(), items.end(), [](const PreparedItem* a, const PreparedItem* b) {
            return a->rect.top() < b->rect.top();
        });
        // The row top starts far above any item, so the first item opens a row. An item less than
        // 0.5 mm below the row's first top joins that row: tops 30.0 and 30.3 share a row, and
        // 30.6 starts the next.
        double rowTop = -Snap * 2;
        for (const PreparedItem* item : std::as_const(items)) {
            if (item->rect.top() - rowTop >= Snap / 2) {
                ++row;
                rowTop = item->rect.top();
            }
            const int column = int(columns.indexOf(columnKey(*item)));
            // Only values that isNumeric accepts and that are finite become number or money cells;
            // infinity, NaN and other values take the text paths.
            if (isNumeric(item->value) && std::isfinite(item->value.toDouble())) {
                if (item->money)
                    writer.writeMoney(row, column, item->value.toDouble());
                else
                    writer.writeNumber(row, column, item->value.toDouble());
            } else if (item->font.bold) {
                writer.writeTitle(row, column, item->text);
            } else {
                writer.writeText(row, column, item->text);
            }
        }
        // The callback gets the sheets done and the total. Returning false deletes the partial
        // file and returns false with error left empty.
        if (progress && !progress(p + 1, int(report.pages.size()))) {
            writer.close();
            QFile::remove(partial);
            return false;
        }
    }
    if (!writer.close()) {
        *error = writer.error();
        QFile::remove(partial);
        return false;
    }
    // An existing target is removed first, because QFile::rename does not replace an existing
    // file.
    if (QFile::exists(path) && !QFile::remove(path)) {
        *error = QStringLiteral("无法替换文件 %1").arg(path);
        QFile::remove(partial);
        return false;
    }
    if (!QFile::rename(partial, path)) {
        *error = QStringLiteral("无法写入文件 %1").arg(path);
        QFile::remove(partial);
        return false;
    }
    return true;
}
