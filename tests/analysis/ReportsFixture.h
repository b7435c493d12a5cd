#pragma once

#include "AnalysisFixture.h"
#include "ServicesFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>

// The services on 10 February 2016 with the analysis records, the delivered report templates in
// the program folder's reports/ and user u logged in.
class ReportsFixture : public ServicesFixture
{
public:
    ReportsFixture() : ServicesFixture(QDateTime(QDate(2016, 2, 10), QTime(9, 0))), records(t)
    {
        session.userName = QStringLiteral("u");
        QDir(t.folder()).mkdir(QStringLiteral("reports"));
        const QDir source(QStringLiteral(FENWYX_REPORTS_DIR));
        for (const QString& name : source.entryList(QDir::Files))
            QFile::copy(source.filePath(name), reportPath(name));
    }

    QString reportPath(const QString& name) const { return t.folder() + QStringLiteral("reports/") + name; }

    AnalysisFixture records;
};

// A choice in a drop-down list as the user makes it: the entry is selected and activated.
inline void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// A page as the main window shows it: the fixture's two books listed, 家庭 chosen.
template <typename PageType> struct ShownPage
{
    explicit ShownPage(ReportsFixture& f) : page(f.context)
    {
        page.showPage({{f.records.home, QStringLiteral("家庭")}, {f.records.office, QStringLiteral("公司")}},
                      f.records.home);
    }
    PageType page;
};
