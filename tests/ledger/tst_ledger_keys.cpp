/*
 * Keyboard tests for the ledger page. Each slot builds a fresh fixture, adds books and records,
 * logs in, sends keys, then checks what the page did: signals, the selected month and day indices,
 * the notes shown in the grid, prompts, or stored settings. The helpers need a fixed order.
 * focusGrid activates the page's window and focuses the active grid first. press then delivers the
 * key to whatever widget holds focus, so a step that moves focus must be followed by focusGrid
 * again. printedTitle reads the print preview from a timer, because the preview runs modally
 * inside the key press and the test cannot act until it closes.
 */
#include "RecordWindowFixture.h"
#include "data/Settings.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTabWidget>

using F = RecordWindowFixture;

namespace {

QAction* action(const LedgerPageFixture& f, const char* name)
{
    // Looks the action up by object name through the fixture, so tests address tool-bar commands
    // by name rather than position.
    return f.control<QAction>(name);
}

// Puts the keyboard focus on the active grid of the shown page, as a user who clicked into it.
void focusGrid(LedgerPageFixture& f)
{
    // A closed modal dialog (the print preview) leaves no window active offscreen.
    f.page->activateWindow();
    // QVERIFY in a void helper only returns from the helper: the test is marked failed but the
    // caller goes on with its next step.
    QVERIFY(QTest::qWaitForWindowActive(f.page.get()));
    f.activeGrid()->setFocus();
    // Confirms focus really landed on the grid, so later press() calls are known to start from the
    // grid and not from a leftover widget.
    QCOMPARE(QApplication::focusWidget(), f.activeGrid());
}

void press(LedgerPageFixture& f, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // Keys go where the user's focus is, which must be on the page.
    QWidget* focus = QApplication::focusWidget();
    // isAncestorOf stops at window boundaries, so focus held by a separate dialog or popup fails
    // here instead of sending the key elsewhere.
    QVERIFY(focus && f.page->isAncestorOf(focus));
    // QTest::keyClick is synchronous: if the key opens a modal dialog, this call returns only
    // after that dialog has closed.
    QTest::keyClick(focus, key, modifiers);
}

void enableEveryCommand(LedgerPageFixture& f)
{
    // These are exactly the commands toolBarKeysRequestTheirCommands maps keys to, plus Delete and
    // Edit; after this loop each of its rows emits commandRequested once.
    for (LedgerCommand command :
         {LedgerCommand::Import, LedgerCommand::Export, LedgerCommand::MonthlySummary,
          LedgerCommand::AdvancedQuery, LedgerCommand::Delete, LedgerCommand::Entry, LedgerCommand::Edit})
        f.page->setCommandAvailable(command, true);
}

// Presses a key with the print preview's job name noted and the preview closed again.
QString printedTitle(LedgerPageFixture& f)
{
    // The preview's exec loop blocks inside press(), so the title can only be caught from the
    // timer below while that loop runs.
    QString title;
    // Declared here so it stops when the helper returns; if no preview ever opens, title stays
    // empty and the caller's compare fails.
    QTimer closer;
    // Ticks before the dialog is shown find no modal widget and do nothing; the first tick that
    // finds the preview records its name and rejects it, which ends exec and lets press() return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            title = preview->printer()->docName();
            preview->reject();
        }
    });
    // A repeating 20 ms timer, not a single shot, because the dialog may take more than one tick
    // to appear.
    closer.start(20);
    press(f, Qt::Key_P, Qt::ControlModifier);
    return title;
}

} // namespace

// Every command of the ledger page from the keyboard: the tool bar's keys, the grid's keys, the
// period strip and the book tabs, and the column layout the user chose.
class LedgerKeysTest : public QObject
{
    Q_OBJECT

private slots:
    // Set before any fixture exists, so every page built in this run formats its captions and
    // dated titles under the same locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    // Each row gives an action's object name, its caption, and its tooltip, which is the caption
    // followed by its keys in parentheses; entry lists two keys separated by a comma.
    void toolBarKeysAreNamedInTheTips_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::newRow("import") << "importAction"
                                << "导入"
                                << "导入 (Ctrl+I)";
        QTest::newRow("export") << "exportAction"
                                << "导出"
                                << "导出 (Ctrl+E)";
        QTest::newRow("summary") << "summaryAction"
                                 << "月收支汇总表"
                                 << "月收支汇总表 (Ctrl+M)";
        QTest::newRow("print") << "printAction"
                               << "打印"
                               << "打印 (Ctrl+P)";
        QTest::newRow("advanced query") << "advancedQueryAction"
                                        << "高级查询"
                                        << "高级查询 (Ctrl+Shift+Q)";
        QTest::newRow("sort") << "sortAction"
                              << "排序"
                              << "排序 (Ctrl+Shift+S)";
        QTest::newRow("filter") << "filterAction"
                                << "查询"
                                << "查询 (Ctrl+Shift+F)";
        QTest::newRow("delete") << "deleteAction"
                                << "删除"
                                << "删除 (Delete)";
        QTest::newRow("entry") << "entryAction"
                               << "录入"
                               << "录入 (Ctrl+N, Insert)";
    }

    // No login is needed: captions and tooltips are checked on a freshly built page.
    void toolBarKeysAreNamedInTheTips()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        LedgerPageFixture f;
        QAction* shown = ::action(f, qPrintable(action));
        QCOMPARE(shown->text(), caption);
        QCOMPARE(shown->toolTip(), tip);
    }

    // Key and modifiers are stored as int and cast back in the test; LedgerCommand is the signal
    // argument the page must emit for that key.
    void toolBarKeysRequestTheirCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<LedgerCommand>("command");
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << int(Qt::ControlModifier) << LedgerCommand::Import;
        QTest::newRow("Ctrl+E") << int(Qt::Key_E) << int(Qt::ControlModifier) << LedgerCommand::Export;
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << int(Qt::ControlModifier)
                                << LedgerCommand::MonthlySummary;
        QTest::newRow("Ctrl+Shift+Q")
            << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::ShiftModifier) << LedgerCommand::AdvancedQuery;
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << LedgerCommand::Entry;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << int(Qt::NoModifier) << LedgerCommand::Entry;
    }

    // Each row is pressed twice: once while its command is unavailable, once after
    // enableEveryCommand.
    void toolBarKeysRequestTheirCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(LedgerCommand, command);
        LedgerPageFixture f;
        f.addBook(QStringLiteral("家庭"));
        f.logIn(QStringLiteral("家庭"));
        // The spy is attached before any key so it counts both presses of this row.
        QSignalSpy requested(f.page.get(), &LedgerPage::commandRequested);
        focusGrid(f);
        // Unavailable commands stay silent, from the keys as from the buttons.
        press(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // No emission while unavailable; the command is still mapped, since the second press of
        // the same key does emit.
        QCOMPARE(requested.count(), 0);
        enableEveryCommand(f);
        press(f, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(requested.count(), 1);
        // The first argument of the single emission must be this row's command.
        QCOMPARE(requested.first().at(0).value<LedgerCommand>(), command);
    }

    // Ctrl+Shift+S toggles the sort panel, so its second press hides it again; Ctrl+Shift+F opens
    // the filter panel.
    void sortAndFilterKeysOpenTheirPanels()
    {
        LedgerPageFixture f;
        f.addBook(QStringLiteral("家庭"));
        f.logIn(QStringLiteral("家庭"));
        focusGrid(f);
        press(f, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.control<QWidget>("sortPanel")->isVisible());
        press(f, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!f.control<QWidget>("sortPanel")->isVisible());
        // Ctrl+F stays the grid's find.
        press(f, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!f.control<QWidget>("filterPanel")->isVisible());
        press(f, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(f.control<QWidget>("filterPanel")->isVisible());
        // Opening the filter panel also hides the period strip.
        QVERIFY(!f.control<QWidget>("periodStrip")->isVisible());
    }

    // One record each in January, February and March and two in April. The page starts on March
    // (month index 2), so the month keys walk from there.
    void monthAndDayKeysChooseThePeriod()
    {
        LedgerPageFixture f;
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(2024, 1, 9), QStringLiteral("-"), 1, QStringLiteral("jan"));
        f.addRecord(book, QDate(2024, 2, 10), QStringLiteral("-"), 1, QStringLiteral("feb"));
        f.addRecord(book, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("mar1"));
        f.addRecord(book, QDate(2024, 4, 1), QStringLiteral("-"), 1, QStringLiteral("apr1"));
        f.addRecord(book, QDate(2024, 4, 30), QStringLiteral("-"), 1, QStringLiteral("apr30"));
        f.logIn(QStringLiteral("家庭"));
        focusGrid(f);

        // Ctrl+PageDown from March (index 2) moves to April (index 3), which shows apr1 and apr30.
        press(f, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(f.page->selectedMonthIndex(), 3);
        QCOMPARE(f.notes(), (QStringList{"apr1", "apr30"}));
        // Whole month, then day 1; before the whole month there is nothing.
        press(f, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(f.page->selectedDayIndex(), 0);
        press(f, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(f.page->selectedDayIndex(), 1);
        QCOMPARE(f.notes(), QStringList{"apr1"});
        // April has no 31st: its tab is passed over, the last day stays.
        LedgerPageFixture::clickTab(f.dayTabs(), 30);
        // Clicking a tab moves focus off the grid, so focus is put back before the next key.
        focusGrid(f);
        QCOMPARE(f.notes(), QStringList{"apr30"});
        press(f, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(f.page->selectedDayIndex(), 30);
        press(f, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(f.page->selectedDayIndex(), 29);
        QCOMPARE(f.notes(), QStringList{});

        // The day tab stays as with a click on a month tab; the whole month is chosen here.
        LedgerPageFixture::clickTab(f.dayTabs(), 0);
        focusGrid(f);
        // Two presses from April: 3 to 2 to 1 (February), with the day index left at 0.
        press(f, Qt::Key_PageUp, Qt::ControlModifier);
        press(f, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(f.page->selectedMonthIndex(), 1);
        QCOMPARE(f.page->selectedDayIndex(), 0);
        QCOMPARE(f.notes(), QStringList{"feb"});
        // The second press from February reaches January (0); with no month before it, later
        // presses would leave index 0.
        press(f, Qt::Key_PageUp, Qt::ControlModifier);
        press(f, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(f.page->selectedMonthIndex(), 0);
        QCOMPARE(f.notes(), QStringList{"jan"});
    }

    // While the filter panel is open, Ctrl+PageDown and Alt+Right leave the period at its start,
    // March (2) with day 0.
    void periodKeysRestWhileTheFilterPanelIsOpen()
    {
        LedgerPageFixture f;
        f.addBook(QStringLiteral("家庭"));
        f.logIn(QStringLiteral("家庭"));
        focusGrid(f);
        press(f, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // Focus is put back on the grid so the period keys reach the page through the grid rather
        // than through the panel.
        f.activeGrid()->setFocus();
        press(f, Qt::Key_PageDown, Qt::ControlModifier);
        press(f, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(f.page->selectedMonthIndex(), 2);
        QCOMPARE(f.page->selectedDayIndex(), 0);
    }

    // Three books fill book tabs 0 to 2, and Ctrl plus a digit picks among the shown tabs.
    void ctrlNumberChoosesTheShownBookTab()
    {
        LedgerPageFixture f;
        f.addBook(QStringLiteral("家庭"));
        f.addBook(QStringLiteral("公司"));
        f.addBook(QStringLiteral("旅行"));
        f.logIn(QStringLiteral("家庭"));
        f.openBook(QStringLiteral("公司"));
        f.openBook(QStringLiteral("旅行"));
        focusGrid(f);
        press(f, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(f.page->activeTab(), 0);
        QCOMPARE(f.page->currentBookName(), QStringLiteral("家庭"));
        press(f, Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(f.page->activeTab(), 2);
        QCOMPARE(f.page->currentBookName(), QStringLiteral("旅行"));
        // Only three are shown; the query tab is closed.
        press(f, Qt::Key_4, Qt::ControlModifier);
        press(f, Qt::Key_6, Qt::ControlModifier);
        QCOMPARE(f.page->activeTab(), 2);

        // The numbers count the shown tabs: with the first closed, Ctrl+1 is 公司.
        f.page->setCommandAvailable(LedgerCommand::AdvancedQuery, true);
        // A click followed by a double click on tab 0 closes it, leaving tabs 1 and 2 shown.
        f.clickBookTab(0);
        f.doubleClickBookTab(0);
        focusGrid(f);
        press(f, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(f.page->activeTab(), 1);
        QCOMPARE(f.page->currentBookName(), QStringLiteral("公司"));
        press(f, Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
        // The query tab opens as tab 5 and takes focus from the grid, so the grid is focused again
        // below.
        QCOMPARE(f.page->activeTab(), 5);
        f.activeGrid()->setFocus();
        press(f, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(f.page->activeTab(), 2);
        QCOMPARE(f.page->currentBookName(), QStringLiteral("旅行"));
        // With the query tab open, Ctrl+6 reaches it, and no book name is current there.
        press(f, Qt::Key_6, Qt::ControlModifier);
        QCOMPARE(f.page->activeTab(), 5);
        QCOMPARE(f.page->currentBookName(), QString());
    }

    void enterAndF2EditTheRowTheKeysReached_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("F2") << int(Qt::Key_F2);
    }

    // Three records a, b and c; the first is clicked, then two Down keys move to row 2, so Enter
    // or F2 must open c in the edit window.
    void enterAndF2EditTheRowTheKeysReached()
    {
        QFETCH(int, key);
        F f;
        f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("a"));
        f.addRecord(f.home, QDate(2024, 3, 2), QStringLiteral("-"), 2, QStringLiteral("b"));
        f.addRecord(f.home, QDate(2024, 3, 3), QStringLiteral("-"), 4, QStringLiteral("c"));
        f.logIn(QStringLiteral("家庭"));
        f.clickRecord(0);
        QTest::keyClick(f.activeGrid(), Qt::Key_Down);
        QTest::keyClick(f.activeGrid(), Qt::Key_Down);
        QTest::keyClick(f.activeGrid(), Qt::Key(key));
        RecordEditWindow* w = f.edit();
        // QTRY_VERIFY polls because the edit window may appear only after the event loop runs.
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(F::field(w, F::Notes)->currentText(), QStringLiteral("c"));
    }

    // Three records on one day; a click on row 0 plus Shift+Down selects two rows, which the
    // question's count must show.
    void deleteKeyAsksWithNoAsTheDefault()
    {
        F f;
        for (const char* note : {"a", "b", "c"})
            f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 1, QString::fromLatin1(note));
        f.logIn(QStringLiteral("家庭"));
        f.clickRecord(0);
        QTest::keyClick(f.activeGrid(), Qt::Key_Down, Qt::ShiftModifier);

        // Unanswered, as a stray Enter on the question would answer: nothing goes.
        QTest::keyClick(f.activeGrid(), Qt::Key_Delete);
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了 2 条数据，真要删除吗？"});
        const ScriptedPrompt::Shown question = f.prompt.shown().constFirst();
        QVERIFY(question.question);
        QCOMPARE(question.icon, Prompt::Icon::Warning);
        QCOMPARE(question.defaultAnswer, Prompt::Answer::No);
        QCOMPARE(f.notes(), (QStringList{"a", "b", "c"}));

        // The queued Yes answers the next question, so this Delete removes the two selected rows a
        // and b and leaves c in the grid and in storage.
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        QTest::keyClick(f.activeGrid(), Qt::Key_Delete);
        QCOMPARE(f.notes(), QStringList{"c"});
        QCOMPARE(f.storedRecords().size(), 1);
        // Two Delete checks are recorded across the two presses, the declined one included.
        QCOMPARE(f.checkedKinds,
                 (QList<OperationGuard::Kind>{OperationGuard::Kind::Delete, OperationGuard::Kind::Delete}));
    }

    // Shift+F10 opens the grid's context menu. The menu runs its own event loop, so the zero-delay
    // timer queued before the key fires inside that loop.
    void menuKeyOpensTheGridsMenuOnTheCurrentRow()
    {
        F f;
        f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("a"));
        f.addRecord(f.home, QDate(2024, 3, 2), QStringLiteral("-"), 2, QStringLiteral("b"));
        f.logIn(QStringLiteral("家庭"));
        f.clickRecord(0);
        DataGrid* grid = f.activeGrid();
        QTest::keyClick(grid, Qt::Key_Down);
        QStringList shown;
        // The lambda returns quietly when no menu is active; shown then stays empty and the
        // compare below fails.
        QTimer::singleShot(0, grid, [&shown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* item : menu->actions())
                shown.append(item->text());
            // Down selects the menu's first item (修改), and Return triggers it for the current row,
            // row 1 (note b).
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::keyClick(grid, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(shown, QStringList{"修改"});
        RecordEditWindow* w = f.edit();
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(F::field(w, F::Notes)->currentText(), QStringLiteral("b"));
    }

    // Column 11 is moved to the front and column 3 widened. The page stores the layout as
    // field:width pairs in visual order, listing only shown columns, so column 0 does not appear.
    void columnLayoutIsKeptAcrossRuns()
    {
        LedgerPageFixture f;
        f.addBook(QStringLiteral("家庭"));
        f.logIn(QStringLiteral("家庭"));
        QHeaderView* header = f.grid(0)->horizontalHeader();
        // 备注 (column 11) dragged to the front, 人员 (column 3) widened.
        header->moveSection(header->visualIndex(11), 1);
        header->resizeSection(3, 150);
        const QString expected =
            QStringLiteral("beizhu:200;zhangtao:100;datee:100;people:150;fangshi:100;"
                           "leibie:130;xiang:130;szflag:35;jine:120;shuliang:60;zongjia:120");
        // QTRY_COMPARE polls because the setting is written some time after the header changes,
        // not within the call.
        QTRY_COMPARE(f.settings.value(QStringLiteral("ledgerColumns")), expected);
        // The other tabs show the same columns.
        QCOMPARE(f.grid(1)->columnLayout(), expected);
        QCOMPARE(f.grid(5)->columnLayout(), expected);
        QVERIFY(f.prompt.shown().isEmpty());

        // A new page on the same context stands for the next run: it gets the layout only from the
        // stored setting.
        f.page = std::make_unique<LedgerPage>(f.context);
        f.page->resize(1500, 800);
        f.logIn(QStringLiteral("家庭"));
        QCOMPARE(f.grid(0)->columnLayout(), expected);
        QCOMPARE(f.grid(0)->columnWidth(3), 150);
        // Logical column 11 comes first in visual order, followed by 1 to 10, and column 3 keeps
        // its width of 150.
        QCOMPARE(f.grid(0)->visibleColumns(), (QList<int>{11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        QCOMPARE(f.grid(3)->columnLayout(), expected);
    }

    // The setting's row is deleted from table ziduan before login, so writing the layout after a
    // header change finds no row and reports it in an error prompt.
    void aColumnLayoutNotStoredIsReported()
    {
        LedgerPageFixture f;
        f.addBook(QStringLiteral("家庭"));
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM ziduan WHERE ziduan = 'ledgerColumns'")));
        f.logIn(QStringLiteral("家庭"));
        f.grid(0)->horizontalHeader()->resizeSection(3, 150);
        // Polled for the same reason as the layout write: the report comes only once the deferred
        // write runs.
        QTRY_COMPARE(f.prompt.texts(), QStringList{"找不到设置项：ledgerColumns"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
    }

    // Day 0 is the whole month and gives a title without a day; day 5 adds it. The start date in
    // March 2024 fixes the month in both titles.
    void printedTitleNamesThePeriod_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("title");
        QTest::newRow("month") << 0 << "家庭 2024年3月";
        QTest::newRow("day") << 5 << "家庭 2024年3月5日";
    }

    void printedTitleNamesThePeriod()
    {
        QFETCH(int, day);
        QFETCH(QString, title);
        LedgerPageFixture f;
        f.addBook(QStringLiteral("家庭"));
        f.logIn(QStringLiteral("家庭"));
        if (day > 0)
            LedgerPageFixture::clickTab(f.dayTabs(), day);
        focusGrid(f);
        QCOMPARE(printedTitle(f), title);
    }

    // Date tab 3 (自定义) takes a from–to range, and tab 4 (全部) takes every date, giving a title with
    // the book name alone.
    void printedTitleNamesTheFiltersDates()
    {
        LedgerPageFixture f;
        f.addBook(QStringLiteral("家庭"));
        f.logIn(QStringLiteral("家庭"));
        QTest::mouseClick(f.control<QToolBar>("ledgerToolBar")->widgetForAction(action(f, "filterAction")),
                          Qt::LeftButton);
        LedgerPageFixture::clickTab(f.control<QTabWidget>("filterDates")->tabBar(), 3);
        f.control<QDateEdit>("filterFrom")->setDate(QDate(2024, 3, 1));
        f.control<QDateEdit>("filterTo")->setDate(QDate(2024, 3, 10));
        // The title is of the records shown: the dates the filter ran with, not those typed since.
        QTest::mouseClick(f.control<QPushButton>("filterRun"), Qt::LeftButton);
        f.control<QDateEdit>("filterTo")->setDate(QDate(2024, 3, 20));
        focusGrid(f);
        QCOMPARE(printedTitle(f), QStringLiteral("家庭 2024年3月1日至2024年3月10日"));

        LedgerPageFixture::clickTab(f.control<QTabWidget>("filterDates")->tabBar(), 4);
        QTest::mouseClick(f.control<QPushButton>("filterRun"), Qt::LeftButton);
        focusGrid(f);
        QCOMPARE(printedTitle(f), QStringLiteral("家庭"));
    }
};

// QTEST_MAIN creates the QApplication the widgets need. The moc include is needed because the
// Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(LedgerKeysTest)
#include "tst_ledger_keys.moc"
