/*
 * Drives the ledger's report page inside a shown window built on a `ReportsFixture`, reaching its
 * widgets by object name the way a user would. Each test sets the person, year, month and period
 * radio, clicks the view button, then reads back four things: the prepared report's title, the row
 * model, the prompts the fixture recorded and the page's rebuild-pending flag. The person list is
 * filled only when its drop-down opens, so a choice from it must come after `showPopup`. Other
 * tests cover an empty database, a missing template, the blank sheet shown at start and export to
 * a file.
 */
#include "ReportText.h"
#include "ReportsFixture.h"
#include "analysis/ReportsPage.h"
#include "ledger/ListComboBox.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class tst_ReportsPage : public QObject
{
    Q_OBJECT

private slots:
    void reports_data();
    void reports();
    void builtOnlyAfterAChange();
    void personListRefilledOnDropDown();
    void emptyDatabaseSaysWhatToDo();
    void missingTemplateIsNamed();
    void emptySheetAtStart();
    void exportWritesTheSheet();

private:
    // Adds name lookup to the shown page. `find` returns null when no child of that type carries
    // the name, so a renamed widget shows up as a crash in the test rather than a failed
    // comparison.
    struct Page : ShownPage<ReportsPage>
    {
        using ShownPage::ShownPage;
        template <typename T> T* find(const char* name)
        {
            return page.findChild<T*>(QString::fromLatin1(name));
        }
    };
};

// Each row gives the period radio, the three selections, the expected title, the row count, a
// zero-based row index and that row's first four values. In those values a blank string comes
// first, then the row's label, then two amounts.
void tst_ReportsPage::reports_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("row");
    QTest::addColumn<QVariantList>("values");

    // 2016 is a leap year, so its February has 29 rows and index 28 is the 29th day, with 12.75 in
    // the first amount column.
    QTest::newRow("daily, leap February")
        << "dayRadio" << QStringLiteral("全部人员") << QStringLiteral("2016年") << QStringLiteral("2月")
        << QStringLiteral("家庭(全部人员 2016年2月)日报表") << 29 << 28
        << QVariantList{QString(), QStringLiteral("29日"), 12.75, 0.0};
    // Index 14 is the 15th day; a day with no records still gets a row, with both amounts at 0.0.
    QTest::newRow("daily, a day without records")
        << "dayRadio" << QStringLiteral("全部人员") << QStringLiteral("2016年") << QStringLiteral("2月")
        << QStringLiteral("家庭(全部人员 2016年2月)日报表") << 29 << 14
        << QVariantList{QString(), QStringLiteral("15日"), 0.0, 0.0};
    // The common-year February has 28 rows, and index 27 is the 28th day.
    QTest::newRow("daily, common February")
        << "dayRadio" << QStringLiteral("全部人员") << QStringLiteral("2015年") << QStringLiteral("2月")
        << QStringLiteral("家庭(全部人员 2015年2月)日报表") << 28 << 27
        << QVariantList{QString(), QStringLiteral("28日"), 0.0, 0.0};
    // A monthly report always has 12 rows, and index 0 is month 1. The month choice is still made
    // but is left out of the title, which carries only the person and year. The person name
    // contains a quote.
    QTest::newRow("monthly, person with a quote")
        << "monthRadio" << QStringLiteral("O'Brien") << QStringLiteral("2016年") << QStringLiteral("2月")
        << QStringLiteral("家庭(O'Brien 2016年)月报表") << 12 << 0
        << QVariantList{QString(), QStringLiteral("1月"), 0.0, 50.0};
    // Index 11 is December, so the last day of the year lands in the 12th row with 3.0.
    QTest::newRow("monthly, 31 December")
        << "monthRadio" << QStringLiteral("全部人员") << QStringLiteral("2015年") << QStringLiteral("2月")
        << QStringLiteral("家庭(全部人员 2015年)月报表") << 12 << 11
        << QVariantList{QString(), QStringLiteral("12月"), 3.0, 0.0};
    // The yearly title drops both year and month. Its 3 rows run from 2014 at index 0 to 2016 at
    // index 2, so the years listed come from the records rather than from the chosen year.
    QTest::newRow("yearly, a year of the other book only")
        << "yearRadio" << QStringLiteral("全部人员") << QStringLiteral("2016年") << QStringLiteral("2月")
        << QStringLiteral("家庭(全部人员)年报表") << 3 << 0
        << QVariantList{QString(), QStringLiteral("2014年"), 0.0, 0.0};
    QTest::newRow("yearly, person") << "yearRadio" << QStringLiteral("张三") << QStringLiteral("2016年")
                                    << QStringLiteral("2月") << QStringLiteral("家庭(张三)年报表") << 3 << 2
                                    << QVariantList{QString(), QStringLiteral("2016年"), 21.5, 1000.0};
}

void tst_ReportsPage::reports()
{
    QFETCH(QString, radio);
    QFETCH(QString, person);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, title);
    QFETCH(int, rowCount);
    QFETCH(int, row);
    QFETCH(QVariantList, values);
    ReportsFixture f;
    Page p(f);
    // The person box holds a single entry until its drop-down opens, so without `showPopup` the
    // named person could not be chosen.
    p.find<ListComboBox>("personBox")->showPopup();
    choose(p.find<ListComboBox>("personBox"), person);
    p.find<ListComboBox>("personBox")->hidePopup();
    choose(p.find<QComboBox>("yearBox"), year);
    choose(p.find<QComboBox>("monthBox"), month);
    // `qPrintable` yields a pointer into a temporary, which stays valid only for this full
    // expression; `find` uses it straight away.
    p.find<QRadioButton>(qPrintable(radio))->click();
    QTest::mouseClick(p.find<QPushButton>("viewButton"), Qt::LeftButton);

    // An empty list means the view produced no message of any kind.
    QCOMPARE(f.prompt.texts(), QStringList());
    // The title is read from the report object named memo13 after the report has been prepared.
    QCOMPARE(preparedText(p.page.report(), QStringLiteral("memo13")), title);
    QCOMPARE(p.page.rows().rowCount(), rowCount);
    QCOMPARE(rowValues(p.page.rows(), row, 4), values);
    // A completed view clears the pending flag, so another click with no change does not rebuild.
    QVERIFY(!p.page.isRebuildPending());
    // The rows never pass through the database.
    QCOMPARE(f.t.column(QStringLiteral("SELECT count(*) FROM temp")), QStringList{QStringLiteral("0")});
}

// Shows that a new record alone does not change a view that has already been built; only a change
// to the settings marks a rebuild. The first view lists months, with February at index 1.
void tst_ReportsPage::builtOnlyAfterAChange()
{
    ReportsFixture f;
    Page p(f);
    auto* view = p.find<QPushButton>("viewButton");
    QTest::mouseClick(view, Qt::LeftButton);
    QCOMPARE(rowValues(p.page.rows(), 1, 4), (QVariantList{QString(), QStringLiteral("2月"), 19.75, 1000.0}));

    // Adds 1 to February in the home book. The next click still shows 19.75 because nothing on the
    // page has changed.
    f.records.add(f.records.home, QStringLiteral("2016-02-03"), QStringLiteral("-"), QStringLiteral("张三"),
                  QStringLiteral("餐饮"), 1);
    QTest::mouseClick(view, Qt::LeftButton);
    QCOMPARE(rowValues(p.page.rows(), 1, 4), (QVariantList{QString(), QStringLiteral("2月"), 19.75, 1000.0}));

    // Clicking the radio marks a rebuild even though the view already lists months. The rebuilt
    // row then shows 19.75 + 1 = 20.75.
    p.find<QRadioButton>("monthRadio")->click();
    QVERIFY(p.page.isRebuildPending());
    QTest::mouseClick(view, Qt::LeftButton);
    QCOMPARE(rowValues(p.page.rows(), 1, 4), (QVariantList{QString(), QStringLiteral("2月"), 20.75, 1000.0}));
}

void tst_ReportsPage::personListRefilledOnDropDown()
{
    ReportsFixture f;
    Page p(f);
    auto* person = p.find<ListComboBox>("personBox");
    // Before any drop-down, the list holds only the default entry.
    QCOMPARE(person->count(), 1);
    QCOMPARE(person->currentText(), QStringLiteral("全部人员"));
    person->showPopup();
    person->hidePopup();
    QStringList items;
    for (int i = 0; i < person->count(); ++i)
        items.append(person->itemText(i));
    QCOMPARE(items,
             (QStringList{QStringLiteral("全部人员"), QStringLiteral("O'Brien"), QStringLiteral("张三")}));
    // Opening the drop-down again refills the list but keeps the person already chosen.
    choose(person, QStringLiteral("张三"));
    person->showPopup();
    person->hidePopup();
    QCOMPARE(person->currentText(), QStringLiteral("张三"));

    // Opening the book drop-down empties the person list back to its single default entry and
    // drops the earlier choice.
    auto* book = p.find<ListComboBox>("reportBookBox");
    book->showPopup();
    book->hidePopup();
    QCOMPARE(person->count(), 1);
    QCOMPARE(person->currentText(), QStringLiteral("全部人员"));
}

void tst_ReportsPage::emptyDatabaseSaysWhatToDo()
{
    ReportsFixture f;
    // Deleting every shouzhi row leaves no year to offer, so the year box is empty and the hint
    // label tells the user what to do.
    f.t.db().execute(QStringLiteral("DELETE FROM shouzhi"));
    Page p(f);
    QCOMPARE(p.find<QComboBox>("yearBox")->count(), 0);
    QCOMPARE(p.find<QLabel>("hintLabel")->text(),
             QStringLiteral("还没有任何收支记录：请先在日常收支表中录入，再查看报表。"));
    QTest::mouseClick(p.find<QPushButton>("viewButton"), Qt::LeftButton);
    // Viewing with no years builds a report of zero pages and raises no prompt.
    QCOMPARE(p.page.report().pageCount(), 0);
    QCOMPARE(f.prompt.texts(), QStringList());
}

void tst_ReportsPage::missingTemplateIsNamed()
{
    ReportsFixture f;
    // With the template reportyue.fr3 removed, the default monthly view cannot load.
    QFile::remove(f.reportPath(QStringLiteral("reportyue.fr3")));
    Page p(f);
    QTest::mouseClick(p.find<QPushButton>("viewButton"), Qt::LeftButton);
    // Exactly one prompt is shown. Its text starts with the template's path, written with the
    // platform's native separators.
    QCOMPARE(f.prompt.shown().size(), 1);
    QVERIFY2(f.prompt.lastText().startsWith(
                 QStringLiteral("无法打开报表模板：") +
                 QDir::toNativeSeparators(f.reportPath(QStringLiteral("reportyue.fr3")))),
             qPrintable(f.prompt.lastText()));
    // A failed build leaves the rebuild pending rather than marking the view as done.
    QVERIFY(p.page.isRebuildPending());
}

void tst_ReportsPage::emptySheetAtStart()
{
    ReportsFixture f;
    // The page is built directly rather than shown. `showEmptySheet` alone loads temp.fr3 as a
    // single blank page.
    ReportsPage page(f.context);
    page.showEmptySheet();
    QCOMPARE(page.report().pageCount(), 1);
    QCOMPARE(page.report().fileName(), f.reportPath(QStringLiteral("temp.fr3")));
    QCOMPARE(f.prompt.texts(), QStringList());
}

void tst_ReportsPage::exportWritesTheSheet()
{
    ReportsFixture f;
    Page p(f);
    QTest::mouseClick(p.find<QPushButton>("viewButton"), Qt::LeftButton);
    const QString target = f.t.folder() + QStringLiteral("out.xlsx");
    // The queued file answers the save dialog that the export button opens, so the export goes to
    // `target`.
    f.prompt.queueFile(target);
    QTest::mouseClick(p.find<QPushButton>("exportButton"), Qt::LeftButton);
    QCOMPARE(f.prompt.texts(), QStringList());
    QVERIFY(QFileInfo(target).size() > 0);
    // The file name proposed in the dialog is the current report's title with .xlsx appended.
    QVERIFY(f.prompt.lastProposedPath().endsWith(QStringLiteral("家庭(全部人员 2016年)月报表.xlsx")));
}

QTEST_MAIN(tst_ReportsPage)
#include "tst_reports_page.moc"
