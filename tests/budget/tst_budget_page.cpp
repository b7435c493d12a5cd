/*
 * Tests BudgetPage alone, through BudgetPageFixture. The areas covered are loading the selected
 * month when the page is shown, actuals and remainders per line restriction, red marking, and
 * collapsing bursts of changes into one timed refresh. The tests also check the guards that apply
 * with no book, deleting selected lines, wheel-proof combos, missing or damaged templates, export,
 * and the grid popup menu. The fixture's prompt records every message and answers from a queue, so
 * no dialog blocks a test. Report output is read from the texts of page 0 of the prepared report.
 */
#include "BudgetPageFixture.h"
#include "ModalAnswer.h"
#include "budget/BudgetEditDialog.h"

#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QWheelEvent>

using F = BudgetPageFixture;

namespace {

// Shown when Delete is clicked with no row selected in either grid.
const QString hint = QStringLiteral("请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据");

// March 2015 of 家庭: 张三 spent 30 on 餐饮 and 20 by 地铁, 李四 earned 1000.5.
void addRecords(F& f)
{
    Database& db = f.t.db();
    insertRecord(db, f.home, "2015-03-02", "-", QStringLiteral("张三"), "现金", "餐饮", "午餐", 30);
    insertRecord(db, f.home, "2015-03-03", "-", QStringLiteral("张三"), "现金", "交通", "地铁", 20);
    insertRecord(db, f.home, "2015-03-04", "+", QStringLiteral("李四"), "银行卡", "工资", "奖金", 1000.5);
    // The office record of 700 must not reach any home line; it shows up only when office is
    // selected.
    insertRecord(db, f.office, "2015-03-04", "-", QStringLiteral("张三"), "现金", "餐饮", "午餐", 700);
}

QStringList preparedTexts(const BudgetPage& page)
{
    return page.report().preparedReport().texts(0);
}

} // namespace

class BudgetPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void showingCopiesTheSelectorAndLoadsTheMonth()
    {
        F f;
        addRecords(f);
        // The unrestricted line's actual is 30 + 20 = 50 of home's March spending, leaving 1234.5
        // − 50 = 1184.5. The 张三/餐饮 line counts only the 30 lunch.
        f.addLine(budgetLine(f.home, 2015, 3, "-", 1234.5));
        f.addLine(budgetLine(f.home, 2015, 3, "-", 30, QStringLiteral("张三"), {}, QStringLiteral("餐饮")));
        f.addLine(budgetLine(f.home, 2015, 3, "+", 2000, QStringLiteral("李四")));
        // The April line and the office line must not appear while March of home is shown.
        f.addLine(budgetLine(f.home, 2015, 4, "-", 99));
        f.addLine(budgetLine(f.office, 2015, 3, "-", 99));
        f.show();

        QCOMPARE(f.bookCombo()->count(), 2);
        QCOMPARE(f.bookCombo()->currentText(), QStringLiteral("家庭"));
        // The year combo always offers 2010 to 2059, 50 entries, with the fixture's 2015 selected.
        QCOMPARE(f.yearCombo()->count(), 50);
        QCOMPARE(f.yearCombo()->itemText(0), QStringLiteral("2010年"));
        QCOMPARE(f.yearCombo()->itemText(49), QStringLiteral("2059年"));
        QCOMPARE(f.yearCombo()->currentText(), QStringLiteral("2015年"));
        QCOMPARE(f.monthTabs()->count(), 12);
        QCOMPARE(f.monthTabs()->currentIndex(), 2);
        // Only the March tab carries an icon, even though April has a line of its own.
        QVERIFY(!f.monthTabs()->tabIcon(2).isNull());
        QVERIFY(f.monthTabs()->tabIcon(3).isNull());

        QCOMPARE(F::rows(f.expenditureGrid()),
                 (QStringList{"￥30.00 ￥30.00 ￥0.00 [张三][餐饮]", "￥1,234.50 ￥50.00 ￥1,184.50 全部"}));
        // For income the remainder is actual minus budget: 1000.5 − 2000 = −999.5.
        QCOMPARE(F::rows(f.incomeGrid()), QStringList{"￥2,000.00 ￥1,000.50 -￥999.50 [李四]"});
        const DataGrid* grid = f.incomeGrid();
        QStringList titles;
        for (int column : grid->visibleColumns())
            titles.append(grid->columns().at(column).title);
        QCOMPARE(titles, (QStringList{"预算收入（元）", "实际收入（元）", "还差/超额（元）", "预算内容"}));
        QCOMPARE(f.expenditureGrid()->columns().at(F::column(f.expenditureGrid(), "ye")).title,
                 QStringLiteral("剩余/超额（元）"));
        // Vertical headers number rows from 1, so model row 1 shows "2".
        QCOMPARE(f.expenditureGrid()->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));

        // The report: title, lines and no background picture, as the month has lines.
        const QStringList texts = preparedTexts(*f.page);
        QCOMPARE(texts.constFirst(), QStringLiteral("家庭(2015年3月)预算报表"));
        QVERIFY(texts.contains(QStringLiteral("[张三][餐饮]")));
        QVERIFY(texts.contains(QStringLiteral("-￥999.50")));
        QVERIFY(f.page->report().preparedReport().pages.constFirst().background.isEmpty());

        // Shown again after the selector changed: the combo follows it.
        f.page->hide();
        // Book 77 exists only in the selector, not in the database. The combo still grows to three
        // entries, and office becomes the selection on the next show.
        f.selectorBooks.append({77, QStringLiteral("新帐套")});
        f.selectedBook = f.office;
        f.show();
        QCOMPARE(f.bookCombo()->count(), 3);
        QCOMPARE(f.bookCombo()->currentText(), QStringLiteral("公司"));
        // Office: a budget of 99 against 700 spent leaves −601.
        QCOMPARE(F::rows(f.expenditureGrid()), QStringList{"￥99.00 ￥700.00 -￥601.00 全部"});
        QVERIFY(F::rows(f.incomeGrid()).isEmpty());
        QCOMPARE(preparedTexts(*f.page).constFirst(), QStringLiteral("公司(2015年3月)预算报表"));
    }

    void emptyMonthShowsTheBackground()
    {
        F f;
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10));
        f.show();
        QVERIFY(f.page->report().preparedReport().pages.constFirst().background.isEmpty());

        // May has no lines, so both grids are empty and the report page takes the svg from the
        // report folder as its background.
        f.clickMonth(5);
        f.waitForRefresh();
        QVERIFY(F::rows(f.expenditureGrid()).isEmpty());
        QVERIFY(F::rows(f.incomeGrid()).isEmpty());
        QCOMPARE(preparedTexts(*f.page).constFirst(), QStringLiteral("家庭(2015年5月)预算报表"));
        QCOMPARE(f.page->report().preparedReport().pages.constFirst().background,
                 f.reportFolder() + QStringLiteral("ysbaobiao.svg"));
    }

    void remainderAtOrBelowZeroIsRed()
    {
        F f;
        addRecords(f);
        // Remainders: 50.01 − 50 = 0.01; 30 − 30 = 0; and 10 − 50 = −40, since 张三 spent 30 + 20.
        // For income, 1000.5 − 1000.5 = 0 and 1000.5 − 1000 = 0.5.
        f.addLine(budgetLine(f.home, 2015, 3, "-", 50.01)); // 0.01 left
        f.addLine(
            budgetLine(f.home, 2015, 3, "-", 30, QStringLiteral("张三"), {}, QStringLiteral("餐饮"))); // 0
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10, QStringLiteral("张三")));                       // -40
        f.addLine(budgetLine(f.home, 2015, 3, "+", 1000.5));                       // income 0
        f.addLine(budgetLine(f.home, 2015, 3, "+", 1000, QStringLiteral("李四"))); // income 0.5
        f.show();

        // Renders each row as its ye text followed by "red" or "-" for each of the four cells.
        // Only a ye cell at or below zero turns red, and the budget, actual and description cells
        // never do.
        const auto colours = [](DataGrid* grid) {
            QStringList shown;
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                QStringList cells;
                for (const char* field : {"ysjine", "shiji", "ye", "neirong"})
                    cells.append(grid->cellColor(row, F::column(grid, field)) == QColor(Qt::red) ? "red"
                                                                                                 : "-");
                shown.append(grid->cellText(row, F::column(grid, "ye")) + QLatin1Char(' ') + cells.join(' '));
            }
            return shown;
        };
        QCOMPARE(colours(f.expenditureGrid()),
                 (QStringList{"￥0.00 - - red -", "-￥40.00 - - red -", "￥0.01 - - - -"}));
        QCOMPARE(colours(f.incomeGrid()), (QStringList{"￥0.50 - - - -", "￥0.00 - - red -"}));
    }

    void aBurstOfEventsRefreshesOnce()
    {
        F f;
        f.addLine(budgetLine(f.home, 2016, 4, "-", 10, QStringLiteral("张三")));
        // The spy is made before show, so the count covers every preparation the burst could
        // cause.
        QSignalSpy prepared(&f.page->report(), &Report::prepared);
        // Showing, a year chosen with the keyboard and another month clicked, in one burst.
        f.page->show();
        // Key_Down moves the year from 2015 to 2016, and clickMonth(4) picks April; neither may
        // refresh before the timer fires.
        QTest::keyClick(f.yearCombo(), Qt::Key_Down);
        f.clickMonth(4);
        QCOMPARE(prepared.count(), 0);
        f.waitForRefresh();
        QCOMPARE(prepared.count(), 1);
        QCOMPARE(preparedTexts(*f.page).constFirst(), QStringLiteral("家庭(2016年4月)预算报表"));
        QCOMPARE(F::rows(f.expenditureGrid()), QStringList{"￥10.00 ￥0.00 ￥10.00 [张三]"});
        // A further wait proves that the single timer run did not leave another refresh queued
        // behind it.
        QTest::qWait(250);
        QCOMPARE(prepared.count(), 1);

        // Clicking the month already shown starts nothing; another one refreshes once more.
        f.clickMonth(4);
        QVERIFY(!f.timer()->isActive());
        f.clickMonth(5);
        f.waitForRefresh();
        QCOMPARE(prepared.count(), 2);
    }

    void emptyBookComboDoesNothing()
    {
        F f;
        // With no books in the selector, every button must do nothing: no modal window, no prompt,
        // and no change to the one stored line.
        f.selectorBooks.clear();
        f.selectedBook = 0;
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10));
        f.show();
        QCOMPARE(f.bookCombo()->count(), 0);
        QVERIFY(F::rows(f.expenditureGrid()).isEmpty());
        QCOMPARE(f.page->report().pageCount(), 0);
        f.click("budgetNewButton");
        f.click("budgetCopyButton");
        f.click("budgetDeleteButton");
        f.click("budgetPrintButton");
        f.click("budgetExportButton");
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.t.column(QStringLiteral("SELECT count(*) FROM yusuanbiao")), QStringList{"1"});
    }

    void deletionActsOnOneGridLastSelectedFirst()
    {
        F f;
        for (double budget : {3.0, 2.0, 1.0})
            f.addLine(budgetLine(f.home, 2015, 3, "-", budget, QStringLiteral("人%1").arg(budget)));
        for (double budget : {20.0, 10.0})
            f.addLine(budgetLine(f.home, 2015, 3, "+", budget, QStringLiteral("人%1").arg(budget)));
        // The temporary trigger records the people of each deleted row in the order of deletion,
        // which shows the order the page deletes in.
        QVERIFY(f.t.db().execute(QStringLiteral("CREATE TEMP TABLE deleted(person TEXT)")));
        QVERIFY(
            f.t.db().execute(QStringLiteral("CREATE TEMP TRIGGER logDeletes AFTER DELETE ON main.yusuanbiao "
                                            "BEGIN INSERT INTO deleted VALUES(old.people); END")));
        f.show();

        f.click("budgetDeleteButton");
        QCOMPARE(f.prompt.texts(), QStringList{hint});
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Information);

        // Three expenditure lines, then No.
        f.prompt.clear();
        F::clickRow(f.incomeGrid(), 0);
        // Selecting in the expenditure grid clears the income selection, so a deletion only ever
        // acts on one grid.
        F::clickRow(f.expenditureGrid(), 2);
        QCOMPARE(f.incomeGrid()->selectedRowCount(), 0);
        F::clickRow(f.expenditureGrid(), 0, Qt::ControlModifier);
        F::clickRow(f.expenditureGrid(), 1, Qt::ControlModifier);
        // Answering No must leave all five lines stored.
        f.prompt.queueAnswer(Prompt::Answer::No);
        f.click("budgetDeleteButton");
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了 3 条数据，真要删除吗？"});
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Warning);
        QCOMPARE(f.t.column(QStringLiteral("SELECT count(*) FROM yusuanbiao")), QStringList{"5"});

        // A click in the income grid clears the expenditure selection: only income goes.
        f.prompt.clear();
        F::clickRow(f.incomeGrid(), 1);
        QCOMPARE(f.expenditureGrid()->selectedRowCount(), 0);
        // Income row 0 holds 人20 and row 1 holds 人10. Selecting row 1 and then row 0 deletes 人20
        // first, the last selected.
        F::clickRow(f.incomeGrid(), 0, Qt::ControlModifier);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click("budgetDeleteButton");
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了 2 条数据，真要删除吗？"});
        QCOMPARE(f.t.column(QStringLiteral("SELECT person FROM deleted ORDER BY rowid")),
                 (QStringList{"人20", "人10"}));
        QVERIFY(F::rows(f.incomeGrid()).isEmpty());
        QCOMPARE(F::rows(f.expenditureGrid()).size(), 3);
        QCOMPARE(f.incomeGrid()->selectedRowCount(), 0);

        // And back: the expenditure grid, in the order selected, last first.
        F::clickRow(f.expenditureGrid(), 1);
        F::clickRow(f.expenditureGrid(), 2, Qt::ControlModifier);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click("budgetDeleteButton");
        QCOMPARE(f.t.column(QStringLiteral("SELECT person FROM deleted ORDER BY rowid")),
                 (QStringList{"人20", "人10", "人1", "人2"}));
        QCOMPARE(F::rows(f.expenditureGrid()), QStringList{"￥3.00 ￥0.00 ￥3.00 [人3]"});
        // The report is prepared again after the deletion, so it lists only the remaining line.
        QCOMPARE(f.page->report().preparedReport().texts(0).count(QStringLiteral("[人3]")), 1);
        QVERIFY(!f.page->report().preparedReport().texts(0).contains(QStringLiteral("[人2]")));
    }

    void deletingALineGoneMeanwhileDeletesNothing()
    {
        F f;
        const qint64 first = f.addLine(budgetLine(f.home, 2015, 3, "-", 1, QStringLiteral("甲")));
        f.addLine(budgetLine(f.home, 2015, 3, "-", 2, QStringLiteral("乙")));
        f.show();
        F::clickRow(f.expenditureGrid(), 0);
        F::clickRow(f.expenditureGrid(), 1, Qt::ControlModifier);
        // The second line is deleted from the database behind the page, after both rows were
        // selected.
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM yusuanbiao WHERE ysjine = 2")));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click("budgetDeleteButton");
        // After confirmation the page reports the vanished line and deletes nothing, not even 甲,
        // whose row still exists. It then reloads the grid.
        QCOMPARE(f.prompt.texts(), (QStringList{"你选择了 2 条数据，真要删除吗？", "该预算已被删除"}));
        QCOMPARE(f.t.column(QStringLiteral("SELECT id FROM yusuanbiao")),
                 QStringList{QString::number(first)});
        QCOMPARE(F::rows(f.expenditureGrid()), QStringList{"￥1.00 ￥0.00 ￥1.00 [甲]"});
    }

    void combosIgnoreTheWheel()
    {
        F f;
        f.show();
        for (QComboBox* box : {f.bookCombo(), f.yearCombo()}) {
            const int before = box->currentIndex();
            // One notch of downward wheel (angleDelta −120) must change neither the book combo nor
            // the year combo, and must start no refresh.
            QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120),
                              Qt::NoButton, {}, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
            QCOMPARE(box->currentIndex(), before);
        }
        QVERIFY(!f.timer()->isActive());
    }

    void missingTemplateIsToldAndTheGridsStillWork()
    {
        F f;
        QVERIFY(QFile::remove(f.reportFolder() + QStringLiteral("ysbaobiao.fr3")));
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10));
        f.show();
        const QString path = QDir::toNativeSeparators(f.reportFolder() + QStringLiteral("ysbaobiao.fr3"));
        // The path is shown with native separators, and the grids still load without the template.
        QCOMPARE(f.prompt.texts(),
                 QStringList{QStringLiteral("无法打开报表模板：%1\n报表模板 %1 不存在").arg(path)});
        QCOMPARE(F::rows(f.expenditureGrid()), QStringList{"￥10.00 ￥0.00 ￥10.00 全部"});

        // Told once; printing and exporting say why they cannot.
        f.prompt.clear();
        f.clickMonth(4);
        f.waitForRefresh();
        // The message is given only once: a later refresh stays silent, while print and export
        // each repeat only its first line.
        QVERIFY(f.prompt.texts().isEmpty());
        f.click("budgetPrintButton");
        f.click("budgetExportButton");
        QCOMPARE(f.prompt.texts(), QStringList(2, QStringLiteral("无法打开报表模板：") + path));
    }

    void damagedTemplateIsTold()
    {
        F f;
        QFile file(f.reportFolder() + QStringLiteral("ysbaobiao.fr3"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A well-formed file with an unknown element, so only the fixed prefix of the message is
        // checked and the rest is left to the template reader.
        file.write("<report version=\"1\"><page name=\"page1\"><bogus/></page></report>");
        file.close();
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10));
        f.show();
        QCOMPARE(f.prompt.texts().size(), 1);
        QVERIFY2(f.prompt.texts().constFirst().startsWith(
                     QStringLiteral("无法打开报表模板：") +
                     QDir::toNativeSeparators(f.reportFolder() + QStringLiteral("ysbaobiao.fr3")) +
                     QStringLiteral("\n报表模板 ")),
                 qPrintable(f.prompt.texts().constFirst()));
        QCOMPARE(F::rows(f.expenditureGrid()), QStringList{"￥10.00 ￥0.00 ￥10.00 全部"});
    }

    void exportWritesTheReportAndPreparesItAgain()
    {
        F f;
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10));
        f.show();
        // The spy is made after show, so the count covers only the preparation that export itself
        // triggers.
        QSignalSpy prepared(&f.page->report(), &Report::prepared);
        const QString target = f.t.folder() + QStringLiteral("budget.xlsx");
        f.prompt.queueFile(target);
        f.click("budgetExportButton");
        // The proposed file sits in the home folder and is named after the report title with an
        // .xlsx suffix.
        QCOMPARE(f.prompt.lastProposedPath(),
                 QDir::home().filePath(QStringLiteral("家庭(2015年3月)预算报表.xlsx")));
        QVERIFY(QFileInfo(target).size() > 0);
        QCOMPARE(prepared.count(), 1);
        QCOMPARE(f.prompt.texts(), QStringList());
    }

    void popupMenuModifiesTheClickedGridsLine()
    {
        F f;
        f.addLine(budgetLine(f.home, 2015, 3, "-", 10, QStringLiteral("甲")));
        f.addLine(budgetLine(f.home, 2015, 3, "+", 20, QStringLiteral("乙")));
        f.show();
        DataGrid* grid = f.incomeGrid();
        const QPoint at = F::cellCentre(grid, 0);
        // The context menu is opened over income row 0, so the edit must act on the income line 乙,
        // not on 甲.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        auto* menu = f.page->findChild<QMenu*>(QStringLiteral("budgetGridMenu"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().constFirst()->text(), QStringLiteral("修改"));

        QString shownPerson;
        // ModalAnswer runs this handler on the edit dialog and closes it. It records the person
        // selected in peopleList so the test can see which line was opened.
        ModalAnswer<BudgetEditDialog> answer([&shownPerson](BudgetEditDialog* w) {
            shownPerson = w->findChild<QListWidget*>(QStringLiteral("peopleList"))->currentItem()->text();
            w->close();
        });
        // The menu is hidden before its only action is triggered, so the dialog is not opened
        // under a visible popup.
        menu->hide();
        menu->actions().constFirst()->trigger();
        QCOMPARE(answer.times(), 1);
        QCOMPARE(shownPerson, QStringLiteral("乙"));
    }
};

QTEST_MAIN(BudgetPageTest)
#include "tst_budget_page.moc"
