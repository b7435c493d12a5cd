/*
 * Tests the record edit window through RecordWindowFixture. Each slot seeds records, logs into the
 * 家庭 book and opens the window, either by a double-click or by the grid's 修改 menu entry. It then
 * edits fields, presses 修改 or Enter, and checks the stored rows, grid footers, status texts and
 * the prompts collected by f.prompt. Stored rows compare as pipe-joined text in the order person,
 * method, category, item, sign, note, price, quantity, total, book id and ISO date. Option flags
 * and prompt answers take effect only if they are set before the login or click that reads them.
 */
#include "RecordWindowFixture.h"
#include "ledger/DateField.h"

#include <QCheckBox>
#include <QGroupBox>

using F = RecordWindowFixture;

namespace {

// Reads the window back as eleven texts: book, ISO date, the five fields from index 0 (person) to
// 4 (note), sign, then price, quantity and total; the expected lists below use this order.
QStringList shownRecord(QWidget* w)
{
    QStringList texts{F::child<QComboBox>(w, QStringLiteral("bookBox"))->currentText(),
                      F::child<DateField>(w, QStringLiteral("dateEdit"))->date().toString(Qt::ISODate)};
    for (int list = 0; list < 5; ++list)
        texts.append(F::field(w, list)->currentText());
    texts.append(F::child<QComboBox>(w, QStringLiteral("signBox"))->currentText());
    for (const char* name : {"priceEdit", "quantityEdit", "totalEdit"})
        texts.append(F::lineEdit(w, name)->text());
    return texts;
}

// The panel shows the 1-based grid row of the record on display: a double-click on row 1 makes it
// read "2".
QString recordNumber(QWidget* w)
{
    return F::child<QLabel>(w, QStringLiteral("recordNumberPanel"))->text();
}

// Two records of 家庭 on the March page: 张三's lunch and Li Si's bus fare.
void addTwoRecords(F& f)
{
    // Price 2 and quantity 3, so this record shows and stores a total of 6; the fixture supplies
    // the person, method, category and item the later expectations name.
    f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 2, QStringLiteral("a"), 3);
    // Built field by field and passed straight to the store, so that every text differs from the
    // first record's.
    Record r;
    r.zhangtao = f.home;
    r.datee = QDate(2024, 3, 5);
    r.szflag = QStringLiteral("+");
    r.people = QStringLiteral("Li Si");
    r.fangshi = QStringLiteral("银行卡");
    r.leibie = QStringLiteral("交通");
    r.xiang = QStringLiteral("公交");
    // Price 5 times quantity 1 gives the total 5 that shownRecord expects.
    r.jine = 5;
    r.shuliang = 1;
    // The apostrophe and percent sign must come back unchanged from the store and in the shown
    // field.
    r.beizhu = QStringLiteral("it's 100%");
    f.store.addRecord(r);
}

} // namespace

// Every slot constructs its own fixture F and works only on that instance.
class RecordEditWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Dates, money and status texts are compared in their Chinese-locale forms throughout.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    // The window opens with its left column hidden and its book fixed. It has none of the entry
    // window's clear-after-save boxes, and its confirmation box is present but disabled.
    void startsNarrowWithoutClearBoxes()
    {
        F f;
        RecordEditWindow* w = f.edit();
        QCOMPARE(w->windowTitle(), QStringLiteral("收支修改"));
        // Width 271 is the full 837 less the 566 of the hidden left column.
        QCOMPARE(w->size(), QSize(837 - 566, 465));
        QCOMPARE(F::child<QPushButton>(w, QStringLiteral("leftToggle"))->text(), QStringLiteral("显示左栏"));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(192, 220, 192));
        QCOMPARE(f.entry()->palette().color(QPalette::Window), QColor(231, 244, 248));
        QVERIFY(!F::child<QComboBox>(w, QStringLiteral("bookBox"))->isEnabled());
        QVERIFY(!w->findChild<QCheckBox*>(QStringLiteral("form2CheckBox1")));
        QVERIFY(!w->findChild<QCheckBox*>(QStringLiteral("clearAllBox")));
        auto* ask = F::child<QCheckBox>(w, QStringLiteral("form19CheckBox8"));
        QCOMPARE(ask->text(), QStringLiteral("弹出是否修改提示框"));
        QVERIFY(!ask->isEnabled());
        QCOMPARE(F::child<QCheckBox>(w, QStringLiteral("form19CheckBox9"))->text(),
                 QStringLiteral("弹出修改成功提示框"));
        QCOMPARE(F::child<QPushButton>(w, QStringLiteral("modifyButton"))->text(), QStringLiteral("修改"));
        // Showing the left column restores the full 837 width and flips the toggle's text.
        F::click(w, "leftToggle");
        QCOMPARE(w->width(), 837);
        QCOMPARE(F::child<QPushButton>(w, QStringLiteral("leftToggle"))->text(), QStringLiteral("隐藏左栏"));
    }

    // The window opens only over an existing record and never while the entry window is showing.
    // It also keeps the entry window shut while it is open itself, and each of these refusals is
    // silent.
    void opensOnlyOverRecordsAndAloneWithTheEntryWindow()
    {
        F f;
        f.logIn(QStringLiteral("家庭"));
        // The grid is still empty, so the double-click finds no record and nothing opens.
        f.doubleClickRecord(0);
        QVERIFY(!f.edit()->isVisible());

        addTwoRecords(f);
        // Records added after the login stay out of the grid until the tab is reloaded.
        f.page->loadActiveTab();
        f.clickTool("entryAction");
        QVERIFY(f.entry()->isVisible());
        // The entry window is open, so double-clicking a record leaves the edit window shut.
        f.doubleClickRecord(1);
        QVERIFY(!f.edit()->isVisible());
        f.entry()->close();

        // The grid's context menu opens it too, and then "录入" does nothing.
        f.clickRecord(1);
        DataGrid* grid = f.activeGrid();
        QCOMPARE(F::chooseFromMenu(grid->viewport(), F::cellCentre(grid, 1), QStringLiteral("修改")),
                 QStringList{"修改"});
        QVERIFY(f.edit()->isVisible());
        QCOMPARE(recordNumber(f.edit()), QStringLiteral("2"));
        f.clickTool("entryAction");
        QVERIFY(!f.entry()->isVisible());
        // Neither refusal raised a prompt.
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void showsAndFollowsTheCurrentRecord()
    {
        F f;
        addTwoRecords(f);
        f.logIn(QStringLiteral("家庭"));
        f.doubleClickRecord(1);
        RecordEditWindow* w = f.edit();
        // The window opens asynchronously after the double-click, hence QTRY rather than QVERIFY.
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(shownRecord(w), (QStringList{"家庭", "2024-03-05", "Li Si", "银行卡", "交通", "公交",
                                              "it's 100%", "+", "5", "1", "5"}));
        QCOMPARE(recordNumber(w), QStringLiteral("2"));
        // The people list holds every person of the book in stored order, not only this record's.
        QCOMPARE(F::values(F::listBox(w, F::People)), (QStringList{"张三", "Li Si"}));
        // The loaded values are judged against the lists; the items are the loaded category's.
        QCOMPARE(F::values(F::listBox(w, F::Items)), QStringList{"公交"});
        QCOMPARE(F::selected(F::listBox(w, F::Categories)), QStringLiteral("交通"));
        // Fields 0 to 3 hold values found in their lists and show black; the note is not in the
        // notes list and shows red.
        for (int list = 0; list < 4; ++list)
            QCOMPARE(F::textColor(F::field(w, list)), QColor(Qt::black));
        QCOMPARE(F::textColor(F::field(w, F::Notes)), QColor(Qt::red));

        // Clicking another row while the window is open reloads it at once, together with the item
        // list for that record's category.
        f.clickRecord(0);
        QCOMPARE(recordNumber(w), QStringLiteral("1"));
        QCOMPARE(shownRecord(w), (QStringList{"家庭", "2024-03-01", "张三", "现金", "餐饮", "午餐", "a", "-",
                                              "2", "3", "6"}));
        QCOMPARE(F::values(F::listBox(w, F::Items)), (QStringList{"午餐", "晚餐"}));

        // Closed, it follows nothing.
        w->close();
        f.clickRecord(1);
        QCOMPARE(recordNumber(w), QStringLiteral("1"));
    }

    // Changes four fields and commits with Enter in the price box. Only the first record is
    // rewritten, and the grid model, footer and total box update without a reload.
    void modifyRewritesTheRecord()
    {
        F f;
        addTwoRecords(f);
        f.logIn(QStringLiteral("家庭"));
        f.doubleClickRecord(0);
        RecordEditWindow* w = f.edit();
        QTRY_VERIFY(w->isVisible());
        F::clickValue(F::listBox(w, F::People), QStringLiteral("Li Si"));
        // Leading and trailing blanks and the quote characters are stored exactly as typed.
        F::type(F::field(w, F::Notes), QStringLiteral("  'quoted' 5% "));
        F::child<DateField>(w, QStringLiteral("dateEdit"))->setDate(QDate(2024, 3, 7));
        // Enter in the price box right after a new price modifies with that price.
        F::type(F::lineEdit(w, "priceEdit"), QStringLiteral("7"));
        // The typed 7 is taken without leaving the field, so the total becomes 7 × 3 = 21.
        QTest::keyClick(F::lineEdit(w, "priceEdit"), Qt::Key_Return);

        // With the option boxes unset, a successful modify shows no prompt at all.
        QCOMPARE(f.prompt.texts(), QStringList());
        const QStringList stored = f.storedRecords();
        QCOMPARE(stored.at(0),
                 QStringLiteral("Li Si|现金|餐饮|午餐|-|  'quoted' 5% |7|3|21|%1|2024-03-07").arg(f.home));
        QCOMPARE(stored.at(1),
                 QStringLiteral("Li Si|银行卡|交通|公交|+|it's 100%|5|1|5|%1|2024-03-05").arg(f.home));
        QCOMPARE(f.model()->record(0).people, QStringLiteral("Li Si"));
        QCOMPARE(f.model()->record(0).zongjia, 21.0);
        // Footer column 1 sums the "-" records: it was 6 and now reads 21.
        QCOMPARE(f.activeGrid()->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥21.00"));
        QCOMPARE(F::lineEdit(w, "totalEdit")->text(), QStringLiteral("21"));
        // Nothing is cleared; the window stays on the record.
        QVERIFY(w->isVisible());
        QCOMPARE(F::field(w, F::People)->currentText(), QStringLiteral("Li Si"));
    }

    // Each row checks that a stored price is saved unrounded when Enter is pressed without
    // retyping it. The total is recomputed from that exact value: 1.23456 × 2 = 2.46912.
    void enterTakesALoadedAmountAsStored_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<QString>("storedAmounts");
        QTest::newRow("more decimals than can be typed") << 1.23456 << 2.0 << "1.23456"
                                                         << "1.23456|2|2.46912";
        // At the top of the range the price keeps its four decimals both on screen and in storage.
        QTest::newRow("largest price") << 999999999999.9999 << 1.0 << "999999999999.9999"
                                       << "999999999999.9999|1|999999999999.9999";
        // An imported third shows 15 digits but is saved as it was stored.
        QTest::newRow("imported third") << 1.0 / 3 << 3.0 << "0.333333333333333"
                                        << "0.3333333333333333|3|1";
    }
    // Only the note changes, so the save proves that the loaded double is kept rather than the
    // shortened text being parsed again.
    void enterTakesALoadedAmountAsStored()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(QString, shownPrice);
        QFETCH(QString, storedAmounts);
        F f;
        f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), price, QStringLiteral("a"), quantity);
        f.logIn(QStringLiteral("家庭"));
        f.doubleClickRecord(0);
        RecordEditWindow* w = f.edit();
        QTRY_VERIFY(w->isVisible());
        QLineEdit* priceEdit = F::lineEdit(w, "priceEdit");
        QCOMPARE(priceEdit->text(), shownPrice);

        F::type(F::field(w, F::Notes), QStringLiteral("changed"));
        // Enter in the untouched price box commits the modify, just as it does after typing a
        // price.
        QTest::keyClick(priceEdit, Qt::Key_Return);

        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.storedRecords(),
                 QStringList{QStringLiteral("张三|现金|餐饮|午餐|-|changed|%1|%2|2024-03-01")
                                 .arg(storedAmounts)
                                 .arg(f.home)});
        // Saving leaves the shown text alone, so a 15-digit third is not rewritten into the field.
        QCOMPARE(priceEdit->text(), shownPrice);
    }

    // Moving a record outside the shown month saves it but drops it from the grid. The footers are
    // recomputed and the same notice appears in the ledger status label and the page status.
    void recordModifiedOutOfThePeriodLeavesTheGrid()
    {
        F f;
        addTwoRecords(f);
        f.logIn(QStringLiteral("家庭"));
        DataGrid* grid = f.activeGrid();
        QCOMPARE(grid->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥6.00"));
        f.doubleClickRecord(0);
        RecordEditWindow* w = f.edit();
        QTRY_VERIFY(w->isVisible());
        // December lies outside the March page the grid shows.
        F::child<DateField>(w, QStringLiteral("dateEdit"))->setDate(QDate(2024, 12, 5));
        F::click(w, "modifyButton");

        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.storedRecords().constFirst(),
                 QStringLiteral("张三|现金|餐饮|午餐|-|a|2|3|6|%1|2024-12-05").arg(f.home));
        // Only the second record's note is left in the grid.
        QCOMPARE(f.notes(), QStringList{"it's 100%"});
        // Column 0 sums "+" records (5), column 1 loses the moved 6 and reads 0, and column 2
        // reads 5.
        QCOMPARE(grid->footerText(0, QStringLiteral("zongjia")), QStringLiteral("￥5.00"));
        QCOMPARE(grid->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥0.00"));
        QCOMPARE(grid->footerText(2, QStringLiteral("zongjia")), QStringLiteral("￥5.00"));
        QCOMPARE(f.control<QLabel>("ledgerStatus")->text(),
                 QStringLiteral("已修改，日期 2024/12/5 不在当前月份"));
        QCOMPARE(f.page->statusText(), QStringLiteral("已修改，日期 2024/12/5 不在当前月份"));
    }

    // The record vanishes from the store between loading and saving. The modify then fails with an
    // error, writes nothing, and keeps what was typed so no work is lost.
    void modifyingARecordDeletedMeanwhileFails()
    {
        F f;
        addTwoRecords(f);
        // Were the modification taken for done, this box would say so.
        f.settings.setFlag(QStringLiteral("form19CheckBox9"), true);
        f.logIn(QStringLiteral("家庭"));
        f.doubleClickRecord(0);
        RecordEditWindow* w = f.edit();
        QTRY_VERIFY(w->isVisible());
        F::type(F::field(w, F::Notes), QStringLiteral("typed note"));
        F::type(F::lineEdit(w, "priceEdit"), QStringLiteral("9"));
        // The row is deleted behind the window's back, found by its note 'a'.
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM shouzhi WHERE beizhu = 'a'")));
        F::click(w, "modifyButton");

        QCOMPARE(f.prompt.texts(), QStringList{"该记录已被删除"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
        QCOMPARE(f.storedRecords(),
                 QStringList{
                     QStringLiteral("Li Si|银行卡|交通|公交|+|it's 100%|5|1|5|%1|2024-03-05").arg(f.home)});
        // The window stays open on the typed note and price after the failure.
        QVERIFY(w->isVisible());
        QCOMPARE(F::field(w, F::Notes)->currentText(), QStringLiteral("typed note"));
        QCOMPARE(F::lineEdit(w, "priceEdit")->text(), QStringLiteral("9"));
    }

    // With no current row, a menu opened on empty grid space still edits a record: the first one.
    void contextMenuBelowTheRowsOpensOnTheFirstRecord()
    {
        F f;
        addTwoRecords(f);
        f.logIn(QStringLiteral("家庭"));
        DataGrid* grid = f.activeGrid();
        QCOMPARE(f.page->currentRow(), -1);
        // Three row heights below the centre of row 1 lands past the last of the two rows, so
        // indexAt is invalid.
        const QPoint below = F::cellCentre(grid, 1) + QPoint(0, 3 * grid->rowHeight(1));
        QVERIFY(!grid->indexAt(below).isValid());
        QCOMPARE(F::chooseFromMenu(grid->viewport(), below, QStringLiteral("修改")), QStringList{"修改"});
        RecordEditWindow* w = f.edit();
        QVERIFY(w->isVisible());
        QCOMPARE(recordNumber(w), QStringLiteral("1"));
        QCOMPARE(shownRecord(w), (QStringList{"家庭", "2024-03-01", "张三", "现金", "餐饮", "午餐", "a", "-",
                                              "2", "3", "6"}));
    }

    // Runs the checks a modify passes through, one after another: an unlisted person is refused,
    // incomplete data is refused, the confirmation can be declined, and a confirmed save shows a
    // success message. It also checks that only a click writes an option box.
    void modifyChecksAndOptions()
    {
        F f;
        addTwoRecords(f);
        // Renames the first record's person in the database to a name missing from the people
        // list, so the field loads red.
        QVERIFY(f.t.db().execute(QStringLiteral("UPDATE shouzhi SET people = '赵六' WHERE beizhu = 'a'")));
        // Both flags are set before the login so the window loads them checked.
        f.settings.setFlag(QStringLiteral("form19CheckBox8"), true);
        f.settings.setFlag(QStringLiteral("form19CheckBox9"), true);
        f.logIn(QStringLiteral("家庭"));
        f.doubleClickRecord(0);
        RecordEditWindow* w = f.edit();
        QTRY_VERIFY(w->isVisible());
        QVERIFY(F::child<QCheckBox>(w, QStringLiteral("form19CheckBox8"))->isChecked());
        const QStringList before = f.storedRecords();

        // A person no longer listed must be added first.
        QCOMPARE(F::textColor(F::field(w, F::People)), QColor(Qt::red));
        F::click(w, "modifyButton");
        // The refusal also moves focus to the person field.
        QCOMPARE(f.prompt.texts(), QStringList{"你输入的是新人员，请先保存"});
        QTRY_VERIFY(F::field(w, F::People)->hasFocus());
        // The add button puts the red person into the book's list; the stored list later shows it
        // appended third.
        F::click(w, "addButton1");
        // Emptying the item field makes the next modify fail as incomplete.
        F::type(F::field(w, F::Items), QString());
        F::click(w, "modifyButton");
        QCOMPARE(f.prompt.lastText(), QStringLiteral("请先把数据填写完整"));
        F::type(F::field(w, F::Items), QStringLiteral("晚餐"));

        // Clearing the prompts makes the next comparisons count only the confirmation round.
        f.prompt.clear();
        // Each answer must be queued before the click whose confirmation consumes it; No leaves
        // the store as it was.
        f.prompt.queueAnswer(Prompt::Answer::No);
        F::click(w, "modifyButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要修改该条收支数据吗？"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Warning);
        QCOMPARE(f.storedRecords(), before);

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        F::click(w, "modifyButton");
        // The list accumulates since the clear: the declined confirmation, the accepted one, then
        // the success notice.
        QCOMPARE(f.prompt.texts(),
                 (QStringList{"真的要修改该条收支数据吗？", "真的要修改该条收支数据吗？", "数据修改成功"}));
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Information);
        QVERIFY(f.storedRecords().constFirst().startsWith(QStringLiteral("赵六|现金|餐饮|晚餐|")));
        QCOMPARE(f.storedList(f.home, QStringLiteral("people")), (QStringList{"张三", "Li Si", "赵六"}));

        // A click stores a box; loading them stored nothing.
        F::click(w, "form19CheckBox9");
        // Unchecking the box stores "0", while the other flag keeps the "1" set before the login.
        QCOMPARE(f.settings.value(QStringLiteral("form19CheckBox9")), QStringLiteral("0"));
        QCOMPARE(f.settings.value(QStringLiteral("form19CheckBox8")), QStringLiteral("1"));
    }

    // A record from another book, opened in the query tab, is edited with its own book's lists and
    // saved under its own book id. Moving to a record of the first book swaps the lists back.
    void recordStaysInItsOwnBook()
    {
        F f;
        addTwoRecords(f);
        f.addRecord(f.office, QDate(2024, 2, 1), QStringLiteral("-"), 4, QStringLiteral("office"));
        f.logIn(QStringLiteral("家庭"));
        // The advanced query's results may hold records of any book.
        std::vector<Record> found = f.store.monthRecords(f.home, 2024, 3, f.page->sort()).value();
        const std::vector<Record> office = f.store.monthRecords(f.office, 2024, 2, f.page->sort()).value();
        found.insert(found.end(), office.begin(), office.end());
        QCOMPARE(int(found.size()), 3);
        f.page->queryModel()->setRecords(std::move(found));
        f.page->openQueryTab();
        // The query tab belongs to no book, so the page reports an empty book name.
        QCOMPARE(f.page->currentBookName(), QString());

        // Row 2 is the office record, so the window switches its lists and book box to that book.
        f.doubleClickRecord(2);
        RecordEditWindow* w = f.edit();
        QTRY_VERIFY(w->isVisible());
        QCOMPARE(w->listBookId(), f.office);
        QCOMPARE(F::child<QComboBox>(w, QStringLiteral("bookBox"))->currentText(), QStringLiteral("公司"));
        QCOMPARE(F::values(F::listBox(w, F::People)), QStringList{"王五"});
        F::clickValue(F::listBox(w, F::People), QStringLiteral("王五"));
        F::clickValue(F::listBox(w, F::Categories), QStringLiteral("办公"));
        F::clickValue(F::listBox(w, F::Items), QStringLiteral("文具"));
        F::clickValue(F::listBox(w, F::Methods), QStringLiteral("支票"));
        // Every field now holds a value listed in the office book, so the modify passes without a
        // prompt.
        F::click(w, "modifyButton");
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.storedRecords().at(2),
                 QStringLiteral("王五|支票|办公|文具|-|office|4|1|4|%1|2024-02-01").arg(f.office));
        // The query model row is updated in place with the new category.
        QCOMPARE(f.page->queryModel()->record(2).leibie, QStringLiteral("办公"));

        // Following a record of another book brings that book's lists.
        f.clickRecord(0);
        QCOMPARE(w->listBookId(), f.home);
        QCOMPARE(F::child<QComboBox>(w, QStringLiteral("bookBox"))->currentText(), QStringLiteral("家庭"));
        QCOMPARE(F::values(F::listBox(w, F::People)), (QStringList{"张三", "Li Si"}));
    }

    // Within a ten-second guard period the modify password is asked once. After 9 s there is no
    // prompt; at 11 s the period has lapsed and it is asked again.
    void modifyAsksItsPasswordOncePerPeriod()
    {
        F f;
        addTwoRecords(f);
        f.guardOperations(QStringLiteral("10秒"));
        f.logIn(QStringLiteral("家庭"));
        f.doubleClickRecord(0);
        QTRY_VERIFY(f.edit()->isVisible());
        // Answers each password prompt with "mod" and records the prompt texts.
        PasswordAnswer answer(QStringLiteral("mod"));
        F::click(f.edit(), "modifyButton");
        f.clock.advanceSeconds(9);
        F::click(f.edit(), "modifyButton");
        QCOMPARE(answer.prompts, QStringList{"请输入修改密码"});
        f.clock.advanceSeconds(2);
        F::click(f.edit(), "modifyButton");
        QCOMPARE(answer.prompts, (QStringList{"请输入修改密码", "请输入修改密码"}));
        // The guard is consulted on all three clicks, including the one that did not ask.
        QCOMPARE(f.checkedKinds, QList<OperationGuard::Kind>(3, OperationGuard::Kind::Modify));
        // Apart from the password prompts, nothing was shown.
        QCOMPARE(f.prompt.texts(), QStringList());
    }
};

QTEST_MAIN(RecordEditWindowTest)
#include "tst_record_edit_window.moc"
