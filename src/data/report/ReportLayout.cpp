/*
 * Turns a template and its dataset rows into prepared sheets. prepare runs one or two layout
 * passes, and each pass walks the template's pages, their sections and their groups, placing every
 * band through placeBand or placeAt. A cursor m_y moves down the current sheet between m_bodyTop
 * and m_limit. When a band would cross m_limit, newSheet closes the sheet with its page footer and
 * opens another, printing the page header and the captions held in m_reprint again. render
 * evaluates each text against a copy of m_context, whose current rows, line and page number the
 * layout keeps up to date, and fitText measures the results on an offscreen image.
 */
#include "data/report/ReportLayout.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

// Text is measured at this resolution; toMillimetres and toPixels convert between its pixels and
// millimetres, so 720 pixels are 25.4 mm.
constexpr double MeasureDpi = 720;
constexpr double MillimetresPerInch = 25.4;
// Smallest point size that fitText will shrink a font to.
constexpr double MinimumFontSize = 5;
// Slack in millimetres for comparing floating-point positions, so a band that ends exactly at the
// limit still fits.
constexpr double Tolerance = 0.01;

double toMillimetres(double pixels)
{
    return pixels * MillimetresPerInch / MeasureDpi;
}

double toPixels(double millimetres)
{
    return millimetres * MeasureDpi / MillimetresPerInch;
}

} // namespace

// When no text needs the total, the first pass is returned alone. Otherwise its sheet count, for
// example 3, goes to a fresh layout as totalPages, and a second identical walk evaluates every
// text with that total known.
PreparedReport ReportLayout::prepare(const ReportTemplate& report, const ReportDatasets& datasets)
{
    ReportLayout first(datasets, 0);
    for (const ReportPage& page : report.pages())
        first.layoutPage(page);
    if (!report.usesTotalPages())
        return first.m_result;
    // The sheet count is known only after a full pass; the second pass prints it.
    ReportLayout second(datasets, int(first.m_result.pages.size()));
    for (const ReportPage& page : report.pages())
        second.layoutPage(page);
    return second.m_result;
}

ReportLayout::ReportLayout(const ReportDatasets& datasets, int totalPages)
    : m_datasets(datasets), m_measure(1, 1, QImage::Format_ARGB32)
{
    m_context.datasets = &m_datasets;
    m_context.totalPages = totalPages;
    const int dotsPerMetre = int(std::lround(MeasureDpi / MillimetresPerInch * 1000));
    m_measure.setDotsPerMeterX(dotsPerMetre);
    m_measure.setDotsPerMeterY(dotsPerMetre);
}

// A dataset name that is not among the datasets counts as zero rows, so its section is skipped.
int ReportLayout::rowCount(const QString& dataset) const
{
    const RowModel* model = m_datasets.value(dataset);
    return model ? model->rowCount() : 0;
}

// Each template page starts on a fresh sheet with its report title. The reprint list is cleared so
// captions from an earlier page do not carry over, and the summary follows the last section.
void ReportLayout::layoutPage(const ReportPage& page)
{
    m_page = &page;
    m_firstSheetOfPage = true;
    m_reprint.clear();
    startSheet();
    for (const ReportSection& section : page.sections)
        layoutSection(section);
    if (page.reportSummary)
        placeBand(*page.reportSummary, {});
    finishSheet();
}

void ReportLayout::layoutSection(const ReportSection& section)
{
    const QString& dataset = section.dataset;
    const int rows = rowCount(dataset);
    // A section with no rows prints none of its bands, not even its header or footer.
    if (rows == 0)
        return;
    const double rowHeight = section.masterData.height;
    m_context.currentRows.insert(dataset, 0);
    if (section.header) {
        // The header keeps with the group header and the first data row, so it never stands alone
        // at the foot of a sheet: with 5 mm rows and a 7 mm group header, 12 mm must fit below it.
        placeBand(*section.header, {}, rowHeight + (section.groupHeader ? section.groupHeader->height : 0));
        if (section.header->reprint)
            m_reprint.append(std::make_pair(&*section.header, RowScope()));
    }
    // Each pass takes one group, and start advances by its size, so an ungrouped section runs once
    // over all rows.
    for (int start = 0; start < rows;) {
        const QList<int> groupRows = nextGroup(section, start, rows);
        const RowScope groupScope{{dataset, groupRows}};
        // During the group header the current row is the group's first row, and the line counter
        // is reset so lines count from 1 again in each group.
        m_context.currentRows.insert(dataset, start);
        m_context.line = 0;
        if (section.groupHeader) {
            placeBand(*section.groupHeader, groupScope, rowHeight);
            if (section.groupHeader->reprint)
                m_reprint.append(std::make_pair(&*section.groupHeader, groupScope));
        }
        // Each row becomes current and line counts up from 1. The row is recorded only after
        // placeBand, so it belongs to the sheet it actually landed on and to that sheet's footer
        // scope.
        for (int row : groupRows) {
            m_context.currentRows.insert(dataset, row);
            ++m_context.line;
            placeBand(section.masterData, {});
            m_sheetRows[dataset].append(row);
        }
        // Captions stay marked until the footer is placed, so a footer pushed onto a new sheet
        // still stands under them.
        if (section.groupFooter)
            placeBand(*section.groupFooter, groupScope);
        // The reprint list works as a stack: the group header was appended after the section
        // header, so it is the one removed here.
        if (section.groupHeader && section.groupHeader->reprint)
            m_reprint.removeLast();
        start += int(groupRows.size());
    }
    if (section.footer)
        placeBand(*section.footer, {});
    // The section header is removed from the reprint list only after the footer is placed, so a
    // footer pushed onto a new sheet still has its caption above it.
    if (section.header && section.header->reprint)
        m_reprint.removeLast();
}

// The rows from start on that share the group condition's value; all rows when not grouped.
QList<int> ReportLayout::nextGroup(const ReportSection& section, int start, int rows) const
{
    // The condition is evaluated on a copy of the context, so moving the current row here leaves
    // the layout's state alone. Without a group header no value is compared and every remaining
    // row joins: start 0 of 8 rows gives rows 0 to 7. With one, rows 0 to 2 valued A and row 3
    // valued B give {0, 1, 2}.
    ReportContext context = m_context;
    context.currentRows.insert(section.dataset, start);
    const QString value = section.groupCondition.evaluate(context).toString();
    QList<int> group{start};
    for (int row = start + 1; row < rows; ++row) {
        context.currentRows.insert(section.dataset, row);
        if (section.groupHeader && section.groupCondition.evaluate(context).toString() != value)
            break;
        group.append(row);
    }
    return group;
}

// Page numbers count from 1 across the whole report. The body limit reserves the page footer's
// height: 297 − 10 − 15 = 272 mm on a portrait sheet with a 15 mm footer. The title (first sheet
// of a page only), the page header and the reprinted captions stack down from the top margin.
void ReportLayout::startSheet()
{
    PreparedPage sheet;
    sheet.name = m_page->name;
    sheet.paperSize = m_page->paperSize();
    sheet.landscape = m_page->landscape;
    if (m_page->backgroundVisible)
        sheet.background = m_page->background;
    m_result.pages.append(sheet);
    m_context.page = int(m_result.pages.size());
    m_sheetRows.clear();
    m_y = m_page->margins.top();
    m_limit = sheet.paperSize.height() - m_page->margins.bottom() -
              (m_page->pageFooter ? m_page->pageFooter->height : 0);
    if (m_firstSheetOfPage && m_page->reportTitle)
        placeAt(*m_page->reportTitle, {}, m_y, false);
    // Page header items on sheets after the first are marked repeated, which keeps them out of the
    // spreadsheet export.
    if (m_page->pageHeader)
        placeAt(*m_page->pageHeader, {}, m_y, m_context.page > 1);
    for (const auto& [band, scope] : std::as_const(m_reprint))
        placeAt(*band, scope, m_y, true);
    // Body bands begin here; placeBand never breaks a sheet while the cursor is still at this
    // point.
    m_bodyTop = m_y;
    m_firstSheetOfPage = false;
}

void ReportLayout::finishSheet()
{
    // The footer goes at m_limit, just below the body, with the rows placed on this sheet as its
    // scope.
    if (m_page->pageFooter)
        placeAt(*m_page->pageFooter, sheetScope(), m_limit, m_context.page > 1);
}

void ReportLayout::newSheet()
{
    finishSheet();
    startSheet();
}

// Every dataset gets an entry, which is an empty list when none of its rows landed on this sheet.
ReportLayout::RowScope ReportLayout::sheetScope() const
{
    RowScope scope;
    for (auto it = m_datasets.cbegin(); it != m_datasets.cend(); ++it)
        scope.insert(it.key(), m_sheetRows.value(it.key()));
    return scope;
}

void ReportLayout::placeBand(const ReportBand& band, const RowScope& scope, double keepWith)
{
    double height = 0;
    // The band is rendered first to learn its height. After a sheet change it is rendered again,
    // because the page number in the context has changed.
    QList<PreparedItem> items = render(band, scope, &height);
    // A band taller than an empty sheet goes on it anyway rather than asking for sheets forever.
    if (m_y + height + keepWith > m_limit + Tolerance && m_y > m_bodyTop + Tolerance) {
        newSheet();
        items = render(band, scope, &height);
    }
    // Band-relative millimetres become sheet positions: shifted right by the left margin and down
    // to the cursor.
    for (PreparedItem& item : items) {
        item.rect.translate(m_page->margins.left(), m_y);
        item.line.line.translate(m_page->margins.left(), m_y);
    }
    m_result.pages.last().items.append(items);
    m_y += height;
}

// Unlike placeBand, this sets the cursor to y plus the band's height, whatever the cursor was
// before.
void ReportLayout::placeAt(const ReportBand& band, const RowScope& scope, double y, bool repeated)
{
    double height = 0;
    QList<PreparedItem> items = render(band, scope, &height);
    for (PreparedItem& item : items) {
        item.repeated = repeated;
        item.rect.translate(m_page->margins.left(), y);
        item.line.line.translate(m_page->margins.left(), y);
    }
    m_result.pages.last().items.append(items);
    m_y = y + height;
}

QList<PreparedItem> ReportLayout::render(const ReportBand& band, const RowScope& scope, double* height) const
{
    // Works on a copy of the context with scopeRows set, so expressions see the given rows as the
    // band's scope.
    ReportContext context = m_context;
    context.scopeRows = scope;
    QList<PreparedItem> items;
    double needed = band.height;
    for (const ReportText& text : band.texts) {
        PreparedItem item;
        item.kind = PreparedItem::Kind::Text;
        item.band = band.kind;
        item.name = text.name;
        item.rect = text.rect;
        item.text = text.content.evaluate(context, text.format, &item.value);
        item.money = text.format.kind() == ReportFormat::Kind::Money;
        item.font = text.font;
        item.alignment = text.alignment;
        item.frame = text.frame;
        item.fill = text.fill;
        item.wordWrap = text.wordWrap;
        double textHeight = item.rect.height();
        fitText(&item, &textHeight);
        // The band grows to the lowest text bottom: a text at top 2 mm that needs 9 mm, in a 6 mm
        // band, makes needed 11 mm.
        needed = std::max(needed, item.rect.top() + textHeight);
        items.append(item);
    }
    // A grown band stretches whatever reaches its bottom edge, so framed columns stay closed.
    const double growth = needed - band.height;
    for (PreparedItem& item : items) {
        // Only boxes whose bottom lies on the band's bottom edge stretch: with a growth of 5 mm, a
        // box ending at 6 mm in a 6 mm band ends at 11 mm.
        if (growth > Tolerance && item.rect.bottom() >= band.height - Tolerance)
            item.rect.setBottom(item.rect.bottom() + growth);
    }
    for (const ReportLine& line : band.lines) {
        PreparedItem item;
        item.kind = PreparedItem::Kind::Line;
        item.band = band.kind;
        item.line = line;
        // Each end of a rule that lies on the bottom edge moves down, so vertical rules lengthen
        // and a bottom rule shifts down with the band.
        if (growth > Tolerance) {
            QLineF stretched = line.line;
            if (stretched.y1() >= band.height - Tolerance)
                stretched.setP1(QPointF(stretched.x1(), stretched.y1() + growth));
            if (stretched.y2() >= band.height - Tolerance)
                stretched.setP2(QPointF(stretched.x2(), stretched.y2() + growth));
            item.line.line = stretched;
        }
        items.append(item);
    }
    *height = needed;
    return items;
}

// Wrapped text asks for the height it needs; a single line too wide for its box gets a
// smaller font, so no figure is cut off.
void ReportLayout::fitText(PreparedItem* item, double* neededHeight) const
{
    // Empty text, and boxes no wider than their padding, keep their height and font.
    if (item->text.isEmpty())
        return;
    const double width = item->rect.width() - 2 * PreparedItem::TextPadding;
    if (width <= 0)
        return;
    const QFontMetricsF metrics(item->font.toQFont(), &m_measure);
    // Wrapped text is laid out at the box width, in measure pixels, within a practically unlimited
    // height. The needed height is that height plus half a padding.
    if (item->wordWrap) {
        const QRectF bounds =
            metrics.boundingRect(QRectF(0, 0, toPixels(width), 1e7), int(Qt::TextWordWrap), item->text);
        *neededHeight =
            std::max(*neededHeight, toMillimetres(bounds.height()) + PreparedItem::TextPadding / 2);
        return;
    }
    // Unwrapped text shrinks in proportion: 10 pt text that is 50 mm wide in a 40 mm box gives 8.0
    // pt. The size is cut to one decimal and never goes below 5 pt.
    const double textWidth = toMillimetres(metrics.boundingRect(QRectF(), 0, item->text).width());
    if (textWidth <= width)
        return;
    const double size = item->font.pointSize * width / textWidth;
    item->font.pointSize = std::max(MinimumFontSize, std::floor(size * 10) / 10);
}
