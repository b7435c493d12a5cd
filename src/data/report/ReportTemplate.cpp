/*
 * Looks up the texts and pages of a loaded template by name, ignoring case, and asks whether any
 * text needs the total page count. The text lookup and the page-count check both walk every page's
 * bands in print order through one shared helper, which skips bands the page does not have.
 */
#include "data/report/ReportTemplate.h"

namespace {

// Calls visit on every band of the page, in print order.
template <typename Page, typename Visit> void forEachBand(Page& page, Visit visit)
{
    for (auto* band : {&page.reportTitle, &page.pageHeader}) {
        if (*band)
            visit(**band);
    }
    for (auto& section : page.sections) {
        for (auto* band : {&section.header, &section.groupHeader}) {
            if (*band)
                visit(**band);
        }
        visit(section.masterData);
        for (auto* band : {&section.groupFooter, &section.footer}) {
            if (*band)
                visit(**band);
        }
    }
    for (auto* band : {&page.reportSummary, &page.pageFooter}) {
        if (*band)
            visit(**band);
    }
}

} // namespace

ReportText* ReportTemplate::findText(const QString& name)
{
    ReportText* found = nullptr;
    for (ReportPage& page : m_pages) {
        // Bands are still visited after a match; the !found check keeps the first text in print
        // order, taking pages in list order.
        forEachBand(page, [&](ReportBand& band) {
            for (ReportText& text : band.texts) {
                if (!found && text.name.compare(name, Qt::CaseInsensitive) == 0)
                    found = &text;
            }
        });
    }
    return found;
}

ReportPage* ReportTemplate::findPage(const QString& name)
{
    for (ReportPage& page : m_pages) {
        if (page.name.compare(name, Qt::CaseInsensitive) == 0)
            return &page;
    }
    return nullptr;
}

bool ReportTemplate::usesTotalPages() const
{
    bool uses = false;
    for (const ReportPage& page : m_pages) {
        forEachBand(page, [&](const ReportBand& band) {
            // Every text of every band is checked, and one text that uses the total page count is
            // enough to make the result true.
            for (const ReportText& text : band.texts)
                uses = uses || text.content.usesTotalPages();
        });
    }
    return uses;
}
