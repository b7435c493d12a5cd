/*
 * Keeps a template, the borrowed datasets and the sheets laid out from them. load resets the
 * outputs and reads the template, setText and setBackgroundVisible change the loaded template in
 * place, and setDataset registers models by name. prepare lays the template out into sheets; print
 * and exportPdf only paint those stored sheets, so edits and new rows appear in output only after
 * prepare runs again.
 */
#include "data/report/Report.h"

#include "data/report/ReportLayout.h"
#include "data/report/ReportPainter.h"
#include "data/report/ReportTemplateReader.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>

bool Report::load(const QString& path)
{
    // Datasets are kept while template, sheets and messages are cleared, so a failed read leaves
    // no sheets and no warnings from an earlier template.
    m_template = ReportTemplate();
    m_prepared = PreparedReport();
    m_error.clear();
    m_warnings.clear();
    if (!ReportTemplateReader::read(path, &m_template, &m_error))
        return false;
    for (const ReportPage& page : m_template.pages()) {
        if (!page.background.isEmpty() && !QFileInfo(page.background).isFile()) {
            m_warnings.append(
                QStringLiteral("报表模板 %1 的背景图片 %2 不存在")
                    .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(page.background)));
        }
    }
    return true;
}

bool Report::setText(const QString& name, const QString& text)
{
    ReportText* object = findText(name);
    if (!object)
        return false;
    object->setText(text);
    return true;
}

bool Report::setBackgroundVisible(const QString& pageName, bool visible)
{
    ReportPage* page = findPage(pageName);
    if (!page)
        return false;
    page->backgroundVisible = visible;
    return true;
}

void Report::setDataset(const QString& name, const RowModel* model)
{
    if (model)
        m_datasets.insert(name, model);
    else
        m_datasets.remove(name);
}

void Report::prepare()
{
    m_prepared = ReportLayout::prepare(m_template, m_datasets);
    emit prepared();
}

bool Report::print(QPrinter* printer) const
{
    // Full-page mode puts the painter's origin at the paper corner, matching item positions
    // measured from the sheet's top-left corner.
    printer->setFullPage(true);
    return ReportPainter::paintAll(printer, m_prepared, printer->pageRanges());
}

bool Report::exportPdf(const QString& path, QString* error) const
{
    // error is written without a null check, so callers must always pass one.
    if (m_prepared.pages.isEmpty()) {
        *error = QStringLiteral("报表没有可导出的页面");
        return false;
    }
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Fenwyx"));
    writer.setTitle(QFileInfo(path).completeBaseName());
    if (!ReportPainter::paintAll(&writer, m_prepared)) {
        *error = QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}
