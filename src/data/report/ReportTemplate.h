#pragma once

#include "data/report/ReportPage.h"

#include <QList>
#include <QString>

// A loaded template: its pages and the file it came from.
class ReportTemplate
{
public:
    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    QList<ReportPage>& pages() { return m_pages; }
    const QList<ReportPage>& pages() const { return m_pages; }

    // Objects are found by name without regard to case; nullptr when there is none.
    ReportText* findText(const QString& name);
    ReportPage* findPage(const QString& name);

    bool usesTotalPages() const;

private:
    QString m_path;
    QList<ReportPage> m_pages;
};
