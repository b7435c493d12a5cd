/*
 * Drives the entry window through RecordWindowFixture, aliased F, and checks its layout, its five
 * lookup lists with their fields, the option boxes, the checks on price and quantity, and the save
 * path. Each test builds its own fixture and usually opens the window with openEntry. It then acts
 * through F's helpers for typing, clicking and choosing, and checks what the fixture records:
 * prompt texts and icons, rows stored in the database, the ledger model and the grid footers. The
 * helpers in the anonymous namespace read back titles, field texts and footer sums, so that tests
 * can compare whole lists in one step.
 */
#include "RecordWindowFixture.h"
#include "data/Format.h"
#include "ledger/DateField.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QTabWidget>

using F = RecordWindowFixture;

namespace {

// Collects the title of every group box under window, in findChildren order; callers only test
// whether a title is present.
QStringList groupTitles(QWidget* window)
{
    QStringList titles;
    for (QGroupBox* box : window->findChildren<QGroupBox*>())
        titles.append(box->title());
    return titles;
}

// Fills the lookup fields in order, each by typing; an empty text leaves the field alone.
void fill(QWidget* w, const QStringList& texts)
{
    // Index i of texts goes to lookup field i, in the order people, methods, categories, items,
    // notes, as the expected lists in the tests below assume.
    for (int list = 0; list < texts.size(); ++list) {
        if (!texts.at(list).isEmpty())
            F::type(F::field(w, list), texts.at(list));
    }
}

// Returns eight texts: the five lookup fields in list order, then price, quantity and total. A
// fresh window therefore reads {"", "", "", "", "", "0", "1", ""}.
QStringList allFieldTexts(QWidget* w)
{
    QStringList texts;
    for (int list = 0; list < 5; ++list)
        texts.append(F::field(w, list)->currentText());
    texts.append(F::lineEdit(w, "priceEdit")->text());
    texts.append(F::lineEdit(w, "quantityEdit")->text());
    texts.append(F::lineEdit(w, "totalEdit")->text());
    return texts;
}

// The three footer sums (income, expense, balance) of the active grid.
QStringList footerSums(const F& f)
{
    QStringList sums;
    // Reads column zongjia of footer rows 0 to 2. Records with the sign '-' add to row 1, and
    // records with '+' add to rows 0 and 2.
    for (int row = 0; row < 3; ++row)
        sums.append(f.activeGrid()->footerText(row, QStringLiteral("zongjia")));
    return sums;
}

} // namespace

class EntryWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so every window built in this class uses the same default
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void layoutAndLeftHalf()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        QCOMPARE(w->windowTitle(), QStringLiteral("收支录入"));
        // The window opens at a fixed size, and later width checks count from it.
        QCOMPARE(w->size(), QSize(837, 465));
        QCOMPARE(w->findChild<QWidget*>(QStringLiteral("lookupListPanel"))->width(), 572);
        for (int list = 0; list < 5; ++list)
            QVERIFY(F::listBox(w, list));
        const QStringList titles = groupTitles(w);
        for (const char* title : {"日期", "人员", "收支方式", "类别", "项目", "备注", "选项"})
            QVERIFY2(titles.contains(QString::fromUtf8(title)), title);
        // These boxes carry no text of their own; among the option boxes only the two prompt
        // options are labelled.
        for (const char* name : {"form2CheckBox1", "form2CheckBox7", "form2CheckBox2", "form2CheckBox3",
                                 "form2CheckBox4", "form2CheckBox11", "form2CheckBox5", "clearAllBox"}) {
            QVERIFY2(F::child<QCheckBox>(w, QString::fromLatin1(name))->text().isEmpty(), name);
        }
        auto* ask = F::child<QCheckBox>(w, QStringLiteral("form2CheckBox8"));
        QCOMPARE(ask->text(), QStringLiteral("弹出是否保存提示框"));
        // The ask-before-save option starts disabled on a fresh window, yet its state can still be
        // loaded from settings.
        QVERIFY(!ask->isEnabled());
        QCOMPARE(F::child<QCheckBox>(w, QStringLiteral("form2CheckBox9"))->text(),
                 QStringLiteral("弹出保存成功提示框"));
        QCOMPARE(F::child<QPushButton>(w, QStringLiteral("saveButton"))->text(), QStringLiteral("保存"));
        auto* sign = F::child<QComboBox>(w, QStringLiteral("signBox"));
        QCOMPARE(F::dropDownValues(sign), (QStringList{"-", "+"}));
        QCOMPARE(sign->currentText(), QStringLiteral("-"));
        QVERIFY(F::lineEdit(w, "totalEdit")->isReadOnly());
        QVERIFY(F::lineEdit(w, "priceEdit")->font().bold());

        // Hiding the left half shrinks the window by 566, not by the panel's width of 572. Showing
        // it again restores exactly 837.
        auto* toggle = F::child<QPushButton>(w, QStringLiteral("leftToggle"));
        QCOMPARE(toggle->text(), QStringLiteral("隐藏左栏"));
        F::click(w, "leftToggle");
        QCOMPARE(toggle->text(), QStringLiteral("显示左栏"));
        QCOMPARE(w->width(), 837 - 566);
        QVERIFY(!F::listBox(w, F::People)->isVisible());
        F::click(w, "leftToggle");
        QCOMPARE(toggle->text(), QStringLiteral("隐藏左栏"));
        QCOMPARE(w->width(), 837);
        QVERIFY(F::listBox(w, F::People)->isVisible());
    }

    void showingLoadsTheBooksLists()
    {
        F f;
        // Opening on the second book must select that book and load its lists, not those of the
        // first book.
        f.openEntry(QStringLiteral("公司"));
        EntryWindow* w = f.entry();
        auto* book = F::child<QComboBox>(w, QStringLiteral("bookBox"));
        // The book drop-down lists both books in their stored order, although the window opened on
        // the second.
        QCOMPARE(F::dropDownValues(book), (QStringList{"家庭", "公司"}));
        QCOMPARE(book->currentText(), QStringLiteral("公司"));
        QCOMPARE(F::values(F::listBox(w, F::People)), QStringList{"王五"});
        QCOMPARE(F::values(F::listBox(w, F::Methods)), QStringList{"支票"});
        QCOMPARE(F::values(F::listBox(w, F::Categories)), (QStringList{"餐饮", "办公"}));
        // This book has no items or notes, so those lists are empty and nothing is carried over
        // from the other book.
        QCOMPARE(F::values(F::listBox(w, F::Items)), QStringList());
        QCOMPARE(F::values(F::listBox(w, F::Notes)), QStringList());
        // Each field's drop-down must hold exactly the values of the list box beside it.
        for (int list = 0; list < 5; ++list)
            QCOMPARE(F::dropDownValues(F::field(w, list)), F::values(F::listBox(w, list)));
        // Fresh fields are empty, price 0, quantity 1 and total empty, and the counter starts at
        // 0.
        QCOMPARE(allFieldTexts(w), (QStringList{"", "", "", "", "", "0", "1", ""}));
        QCOMPARE(F::child<QLabel>(w, QStringLiteral("counterPanel"))->text(),
                 QStringLiteral("你已录入 0 条数据"));
        // The same default date appears in the records that later tests store.
        QCOMPARE(F::child<DateField>(w, QStringLiteral("dateEdit"))->date(), QDate(2024, 3, 15));

        // The calendar and the picker mirror each other.
        auto* calendar = F::child<QCalendarWidget>(w, QStringLiteral("calendar"));
        auto* date = F::child<DateField>(w, QStringLiteral("dateEdit"));
        // Setting the picker must move the calendar's selection with it.
        date->setDate(QDate(2024, 3, 9));
        QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 9));
        // A click on day 20 of the month shown.
        auto* days = calendar->findChild<QAbstractItemView*>();
        QModelIndex twentieth;
        // The search starts at row 1 and stops the outer loop once a match is found. Day 20 can
        // only belong to the shown month: a grid's days from the previous month are 22 or more,
        // and its days from the next month are 14 or less.
        for (int row = 1; row < days->model()->rowCount() && !twentieth.isValid(); ++row) {
            for (int column = 0; column < days->model()->columnCount(); ++column) {
                const QModelIndex cell = days->model()->index(row, column);
                if (cell.data().toString() == QLatin1String("20"))
                    twentieth = cell;
            }
        }
        QVERIFY(twentieth.isValid());
        // A real mouse click on the cell, so the calendar's own click handling drives the picker.
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(twentieth).center());
        QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 20));
        QCOMPARE(date->date(), QDate(2024, 3, 20));
    }

    void typedValuesShowWhetherTheyAreListed()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        QComboBox* people = F::field(w, F::People);
        QListWidget* peopleList = F::listBox(w, F::People);

        // Clicking a list row fills the field, and a listed value is drawn in black.
        F::clickValue(peopleList, QStringLiteral("张三"));
        QCOMPARE(people->currentText(), QStringLiteral("张三"));
        QCOMPARE(F::textColor(people), QColor(Qt::black));
        F::type(people, QStringLiteral("王五"));
        // An unlisted value turns red and clears the selection in the list box.
        QCOMPARE(F::textColor(people), QColor(Qt::red));
        QCOMPARE(F::selected(peopleList), QString());
        // Letter case and surrounding blanks do not make a value unlisted.
        F::type(people, QStringLiteral("  li si "));
        QCOMPARE(F::textColor(people), QColor(Qt::black));
        QCOMPARE(F::selected(peopleList), QStringLiteral("Li Si"));
        // A value that matches nothing, even ignoring case and blanks, stays red.
        F::type(people, QStringLiteral("Zed"));
        QCOMPARE(F::textColor(people), QColor(Qt::red));
        F::choose(people, QStringLiteral("张三"));
        QCOMPARE(people->currentText(), QStringLiteral("张三"));
        QCOMPARE(F::textColor(people), QColor(Qt::black));
        QCOMPARE(F::selected(peopleList), QStringLiteral("张三"));
        // Typing completes from the drop-down, letter case ignored, the completed part selected.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        people->setFocus();
        F::type(people, QStringLiteral("l"));
        // Typing l completes to the listed Li Si while keeping the typed lowercase l, so only the
        // completed tail "i Si" is selected.
        QCOMPARE(people->currentText(), QStringLiteral("li Si"));
        QCOMPARE(people->lineEdit()->selectedText(), QStringLiteral("i Si"));
        QCOMPARE(F::textColor(people), QColor(Qt::black));

        // The category decides the items.
        QComboBox* items = F::field(w, F::Items);
        // Picking a category in its list fills the category field and replaces the items with that
        // category's own items.
        F::clickValue(F::listBox(w, F::Categories), QStringLiteral("交通"));
        QCOMPARE(F::field(w, F::Categories)->currentText(), QStringLiteral("交通"));
        QCOMPARE(F::values(F::listBox(w, F::Items)), QStringList{"公交"});
        QCOMPARE(F::dropDownValues(items), QStringList{"公交"});
        F::clickValue(F::listBox(w, F::Items), QStringLiteral("公交"));
        QCOMPARE(items->currentText(), QStringLiteral("公交"));
        // Typing a listed category refreshes the items too, and it empties the item field, which
        // held an item of the old category.
        F::type(F::field(w, F::Categories), QStringLiteral("餐饮"));
        QCOMPARE(F::values(F::listBox(w, F::Items)), (QStringList{"午餐", "晚餐"}));
        QCOMPARE(F::dropDownValues(items), (QStringList{"午餐", "晚餐"}));
        QCOMPARE(items->currentText(), QString());
        // An unlisted category turns red and leaves no items to choose from.
        F::type(F::field(w, F::Categories), QStringLiteral("水电"));
        QCOMPARE(F::textColor(F::field(w, F::Categories)), QColor(Qt::red));
        QCOMPARE(F::values(F::listBox(w, F::Items)), QStringList());
    }

    void addingValues_data()
    {
        // list is the lookup index. category is typed first when it is not empty. byEnter chooses
        // Return over the add button. message is the single error prompt expected, key names the
        // stored list to read back for the home book, and stored is that list's expected content.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("stored");

        // Blanks around the typed value are trimmed before it is stored.
        QTest::newRow("person") << int(F::People) << ""
                                << "  王五 " << false << ""
                                << "people" << QStringList{"张三", "Li Si", "王五"};
        QTest::newRow("method by Enter") << int(F::Methods) << ""
                                         << "支付宝" << true << ""
                                         << "fangshi" << QStringList{"现金", "银行卡", "支付宝"};
        QTest::newRow("note with quotes") << int(F::Notes) << ""
                                          << "it's 50% \"off\"" << false << ""
                                          << "beizhu" << QStringList{"聚餐", "it's 50% \"off\""};
        // A listed value is black, so nothing is added and the stored list stays as it was.
        QTest::newRow("listed value") << int(F::People) << ""
                                      << "张三" << false << ""
                                      << "people" << QStringList{"张三", "Li Si"};
        // A blank value adds nothing and gives no prompt, even by Enter.
        QTest::newRow("blank value") << int(F::Notes) << ""
                                     << "   " << true << ""
                                     << "beizhu" << QStringList{"聚餐"};
        // A value equal to a list's own key is refused with an error that names the key.
        QTest::newRow("people key") << int(F::People) << ""
                                    << "people" << false << "人员不能为[people]"
                                    << "people" << QStringList{"张三", "Li Si"};
        QTest::newRow("fangshi key") << int(F::Methods) << ""
                                     << "fangshi" << true << "方式不能为[fangshi]"
                                     << "fangshi" << QStringList{"现金", "银行卡"};
        QTest::newRow("leibie key") << int(F::Categories) << ""
                                    << "leibie" << false << "类别不能为[leibie]"
                                    << "leibie" << QStringList{"餐饮", "交通"};
        // The check ignores case and reports the value in lower case, and it refuses another
        // list's key, not only the category list's own.
        QTest::newRow("category named like a list") << int(F::Categories) << ""
                                                    << "People" << false << "类别不能为[people]"
                                                    << "leibie" << QStringList{"餐饮", "交通"};
        QTest::newRow("beizhu key") << int(F::Notes) << ""
                                    << "beizhu" << false << "备注不能为[beizhu]"
                                    << "beizhu" << QStringList{"聚餐"};
        // Items are stored under the name of their category as the key.
        QTest::newRow("item") << int(F::Items) << "交通"
                              << "地铁" << false << ""
                              << "交通" << QStringList{"公交", "地铁"};
        // An item with no category is refused, no stored list is read, and focus moves to the
        // category field.
        QTest::newRow("item without category") << int(F::Items) << ""
                                               << "地铁" << false << "请先选择所属的类别"
                                               << "" << QStringList();
        // The category need not be listed; its items are stored under the name as typed.
        QTest::newRow("item of an unlisted category") << int(F::Items) << "水电"
                                                      << "电费" << true << ""
                                                      << "水电" << QStringList{"电费"};
    }

    void addingValues()
    {
        QFETCH(int, list);
        QFETCH(QString, category);
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, message);
        QFETCH(QString, key);
        QFETCH(QStringList, stored);
        F f;
        f.openEntry();
        // The other book's lists are captured first, to prove that the add touches only the
        // current book.
        const QStringList officeCategories = f.storedList(f.office, QStringLiteral("leibie"));
        const QStringList officePeople = f.storedList(f.office, QStringLiteral("people"));
        EntryWindow* w = f.entry();
        if (!category.isEmpty())
            F::type(F::field(w, F::Categories), category);
        QComboBox* box = F::field(w, list);
        F::type(box, typed);
        // The colour before adding decides whether an add is expected, because only a red
        // (unlisted) value is added.
        const QColor before = F::textColor(box);
        // The line edit's focus goes to its combo box, so that is where a typed Enter arrives.
        QCOMPARE(box->lineEdit()->focusProxy(), box);
        if (byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            F::click(w, qPrintable(QStringLiteral("addButton%1").arg(list + 1)));

        QCOMPARE(f.prompt.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
        // QTRY_VERIFY polls, because focus may reach the category field only after the click has
        // returned.
        if (list == F::Items && category.isEmpty())
            QTRY_VERIFY(F::field(w, F::Categories)->hasFocus());
        if (!key.isEmpty())
            QCOMPARE(f.storedList(f.home, key), stored);
        // Takes the branch that expects an add only with no error, a red value and non-blank text.
        // For example, "listed value" is black and "blank value" is blank, so both fall to the
        // else branch.
        const bool added = message.isEmpty() && before == QColor(Qt::red) && !typed.trimmed().isEmpty();
        if (added) {
            QCOMPARE(F::values(F::listBox(w, list)), stored);
            // The new value ends up last in the list box and becomes its selected row.
            QCOMPARE(F::selected(F::listBox(w, list)), stored.constLast());
            QCOMPARE(F::dropDownValues(box), stored);
            QCOMPARE(F::textColor(box), QColor(Qt::black));
        } else {
            // Without an add, the colour stays as it was: red for refused keys, black for listed
            // values.
            QCOMPARE(F::textColor(box), before);
        }
        // The field keeps exactly what was typed, blanks included, although the stored value is
        // trimmed.
        QCOMPARE(box->currentText(), typed);
        // Only the book of 帐套 changes.
        QCOMPARE(f.storedList(f.office, QStringLiteral("leibie")), officeCategories);
        QCOMPARE(f.storedList(f.office, QStringLiteral("people")), officePeople);
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        // focus is the lookup index that must receive focus after the refusal, or -1 to skip that
        // check.
        QTest::addColumn<int>("focus");

        // Empty texts fill nothing, so every required field is left empty.
        QTest::newRow("nothing") << QStringList{} << "请先把数据填写完整" << -1;
        // Person, method, category and item are required; the note is not, as the passing "no
        // note" row shows.
        QTest::newRow("no item") << QStringList{"张三", "现金", "餐饮"} << "请先把数据填写完整" << -1;
        QTest::newRow("blank person")
            << QStringList{"  ", "现金", "餐饮", "午餐"} << "请先把数据填写完整" << -1;
        // Completeness comes before the unlisted values.
        QTest::newRow("new person, no method")
            << QStringList{"王五", "", "餐饮", "午餐"} << "请先把数据填写完整" << -1;
        QTest::newRow("new person") << QStringList{"王五", "现金", "餐饮", "午餐"}
                                    << "你输入的是新人员，请先保存" << int(F::People);
        QTest::newRow("new method") << QStringList{"张三", "支付宝", "餐饮", "午餐"}
                                    << "你输入的是新方式，请先保存" << int(F::Methods);
        QTest::newRow("new category") << QStringList{"张三", "现金", "水电", "电费"}
                                      << "你输入的是新类别，请先保存" << int(F::Categories);
        QTest::newRow("new item") << QStringList{"张三", "现金", "餐饮", "夜宵"}
                                  << "你输入的是新项目，请先保存" << int(F::Items);
        // With two unlisted values the person is reported first, which shows that the checks run
        // in field order.
        QTest::newRow("new person and item")
            << QStringList{"王五", "现金", "餐饮", "夜宵"} << "你输入的是新人员，请先保存" << int(F::People);
        // An unlisted note does not block the save.
        QTest::newRow("new note") << QStringList{"张三", "现金", "餐饮", "午餐", "新备注"} << "" << -1;
        QTest::newRow("no note") << QStringList{"张三", "现金", "餐饮", "午餐"} << "" << -1;
    }

    void saveChecksInOrder()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        QFETCH(int, focus);
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        fill(w, texts);
        F::click(w, "saveButton");

        QCOMPARE(f.prompt.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused save writes nothing to the database or the model; an accepted one adds exactly
        // one row to each.
        QCOMPARE(f.storedRecords().size(), message.isEmpty() ? 1 : 0);
        QCOMPARE(f.model()->rowCount(), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty())
            QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
        // The field holding the first unlisted value gets focus, so the user can save that value
        // first.
        if (focus >= 0)
            QTRY_VERIFY(F::field(w, focus)->hasFocus());
        // An unlisted note is stored without joining the notes list.
        QCOMPARE(f.storedList(f.home, QStringLiteral("beizhu")), QStringList{"聚餐"});
    }

    void savedRecordShowsInTheGrid()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        F::child<DateField>(w, QStringLiteral("dateEdit"))->setDate(QDate(2024, 3, 9));
        // The person " li si" matches the listed Li Si while ignoring case and blanks, so the save
        // is allowed.
        fill(w, {QStringLiteral(" li si"), QStringLiteral("现金"), QStringLiteral("餐饮"),
                 QStringLiteral("午餐"), QStringLiteral(" it's 50% \"off\" ")});
        F::choose(F::child<QComboBox>(w, QStringLiteral("signBox")), QStringLiteral("+"));
        F::type(F::lineEdit(w, "priceEdit"), QStringLiteral("12.5"));
        F::type(F::lineEdit(w, "quantityEdit"), QStringLiteral("2"));
        F::click(w, "saveButton");

        QCOMPARE(f.prompt.texts(), QStringList());
        // The stored line joins the fields with |: the person trimmed but in its typed case, the
        // method, category, item and sign, the note untrimmed, price 12.5, quantity 2, total
        // 12.5*2=25, the book id and the ISO date.
        QCOMPARE(
            f.storedRecords(),
            QStringList{QStringLiteral("li si|现金|餐饮|午餐|+| it's 50% \"off\" |12.5|2|25|%1|2024-03-09")
                            .arg(f.home)});
        QCOMPARE(f.model()->rowCount(), 1);
        // The model row keeps the note with its blanks, as stored.
        QCOMPARE(f.model()->record(0).beizhu, QStringLiteral(" it's 50% \"off\" "));
        DataGrid* grid = f.activeGrid();
        // A '+' record of 25 counts in footer rows 0 and 2, shown with two decimals and the
        // currency sign.
        QCOMPARE(grid->footerText(0, QStringLiteral("zongjia")), QStringLiteral("￥25.00"));
        QCOMPARE(grid->footerText(2, QStringLiteral("zongjia")), QStringLiteral("￥25.00"));
        // The total shows 25 with no trailing decimals, unlike the footers.
        QCOMPARE(F::lineEdit(w, "totalEdit")->text(), QStringLiteral("25"));
        QCOMPARE(F::child<QLabel>(w, QStringLiteral("counterPanel"))->text(),
                 QStringLiteral("你已录入 1 条数据"));

        // Nothing is cleared: saving again stores the same record again; the sign stays.
        F::click(w, "saveButton");
        QCOMPARE(f.storedRecords().size(), 2);
        QCOMPARE(f.storedRecords().at(1), f.storedRecords().at(0));
        // Two identical '+' records of 25 add up to ￥50.00.
        QCOMPARE(grid->footerText(0, QStringLiteral("zongjia")), QStringLiteral("￥50.00"));
        QCOMPARE(F::child<QLabel>(w, QStringLiteral("counterPanel"))->text(),
                 QStringLiteral("你已录入 2 条数据"));
    }

    void recordOutsideTheShownRecordsIsStoredAndNamed_data()
    {
        // day is the day tab to click, or 0 for none. filter runs a people filter over all dates.
        // outsideDate is saved first and must not show, and insideDate is saved next and must
        // show.
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("filter");
        QTest::addColumn<QDate>("outsideDate");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QDate>("insideDate");

        // In the month view, 2024-12-05 lies outside March, and the status gives that date as
        // year/month/day without zero padding.
        QTest::newRow("another month") << 0 << false << QDate(2024, 12, 5)
                                       << "已保存，日期 2024/12/5 不在当前月份" << QDate(2024, 3, 31);
        // With day tab 9 clicked, the 9th is shown and the 10th is not.
        QTest::newRow("another day") << 9 << false << QDate(2024, 3, 10)
                                     << "已保存，日期 2024/3/10 不在当前日期" << QDate(2024, 3, 9);
        // The filter keeps Li Si's records; the record saved first is 张三's.
        QTest::newRow("filter not met")
            << 0 << true << QDate(2024, 3, 9) << "已保存，该记录不符合当前筛选条件" << QDate(2023, 1, 2);
    }

    void recordOutsideTheShownRecordsIsStoredAndNamed()
    {
        QFETCH(int, day);
        QFETCH(bool, filter);
        QFETCH(QDate, outsideDate);
        QFETCH(QString, status);
        QFETCH(QDate, insideDate);
        F f;
        // One earlier expense of 4, with note "old", by the person the filter keeps; before saving
        // it is the only record shown.
        f.addRecord(f.home, QDate(2024, 3, 9), QStringLiteral("-"), 4, QStringLiteral("old"), 1,
                    QStringLiteral("Li Si"));
        f.logIn(QStringLiteral("家庭"));
        if (day > 0)
            F::clickTab(f.dayTabs(), day);
        if (filter) {
            f.clickTool("filterAction");
            // The last date tab: records of any date.
            auto* dates = f.control<QTabWidget>("filterDates");
            F::clickTab(dates->tabBar(), dates->count() - 1);
            F::choose(f.combo("filterPeople"), QStringLiteral("Li Si"));
            QTest::mouseClick(f.control<QPushButton>("filterRun"), Qt::LeftButton);
        }
        QCOMPARE(f.notes(), QStringList{"old"});
        // The sums are kept so that the outside save can be shown to leave the footers alone.
        const QStringList sums = footerSums(f);
        QCOMPARE(sums.at(1), QStringLiteral("￥4.00"));
        auto* statusLine = f.control<QLabel>("ledgerStatus");
        // The status line starts empty before any save.
        QCOMPARE(statusLine->text(), QString());

        f.clickTool("entryAction");
        EntryWindow* w = f.entry();
        // Waits until the window is exposed, because entryAction opens it from the page rather
        // than through openEntry.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* date = F::child<DateField>(w, QStringLiteral("dateEdit"));
        date->setDate(outsideDate);
        fill(w, {QStringLiteral("张三"), QStringLiteral("现金"), QStringLiteral("餐饮"),
                 QStringLiteral("午餐"), QStringLiteral("out")});
        F::type(F::lineEdit(w, "priceEdit"), QStringLiteral("2.5"));
        F::click(w, "saveButton");

        QCOMPARE(f.prompt.texts(), QStringList());
        // The outside record is still stored, with price 2.5, quantity 1 and total 2.5, but the
        // grid and the footers stay as captured.
        QCOMPARE(f.storedRecords().size(), 2);
        QCOMPARE(f.storedRecords().constLast(), QStringLiteral("张三|现金|餐饮|午餐|-|out|2.5|1|2.5|%1|%2")
                                                    .arg(f.home)
                                                    .arg(outsideDate.toString(Qt::ISODate)));
        QCOMPARE(f.notes(), QStringList{"old"});
        QCOMPARE(footerSums(f), sums);
        // The explanation appears both on the status label and through the page's statusText.
        QCOMPARE(statusLine->text(), status);
        QCOMPARE(f.page->statusText(), status);

        // A record the tab shows joins it as before, and the line has nothing more to say.
        date->setDate(insideDate);
        // Empty texts leave method, category and item from the previous save in place; only the
        // person and the note change.
        fill(w, {QStringLiteral("Li Si"), QString(), QString(), QString(), QStringLiteral("in")});
        F::click(w, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.storedRecords().size(), 3);
        QCOMPARE(f.notes(), (QStringList{"old", "in"}));
        // Price 2.5 is still in place, so the expense footer becomes 4 + 2.5 = ￥6.50.
        QCOMPARE(footerSums(f).at(1), QStringLiteral("￥6.50"));
        QCOMPARE(statusLine->text(), QString());
    }

    void recordsGoToTheTabsBookWhateverItsNameBecame()
    {
        F f;
        f.openEntry();
        // Another run of the program renames 家庭 and gives a new book its old name.
        QVERIFY(f.t.db().execute(QStringLiteral("UPDATE zhangtao SET name = '家' WHERE id = ?"), {f.home}));
        // The new book takes the old name. Saving must still use the id of the open tab, so this
        // namesake gets no rows.
        const int namesake = f.addBook(QStringLiteral("家庭"));
        EntryWindow* w = f.entry();
        fill(w, {QStringLiteral("张三"), QStringLiteral("现金"), QStringLiteral("餐饮"),
                 QStringLiteral("午餐"), QStringLiteral("mine")});
        F::click(w, "saveButton");

        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.storedRecords(),
                 QStringList{QStringLiteral("张三|现金|餐饮|午餐|-|mine|0|1|0|%1|2024-03-15").arg(f.home)});
        QCOMPARE(f.t.column(QStringLiteral("SELECT count(*) FROM shouzhi WHERE zhangtao = ?"), {namesake}),
                 QStringList{"0"});
        QCOMPARE(f.notes(), QStringList{"mine"});
    }

    void failedOptionWriteIsReported()
    {
        F f;
        // Deleting the setting row makes the write for this one box fail.
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM ziduan WHERE ziduan = 'form2CheckBox1'")));
        f.openEntry();
        EntryWindow* w = f.entry();
        F::click(w, "form2CheckBox1");
        // The failure is reported as an error prompt that names the missing key.
        QCOMPARE(f.prompt.texts(), QStringList{"找不到设置项：form2CheckBox1"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
        // The other boxes are stored as before.
        F::click(w, "form2CheckBox7");
        QCOMPARE(f.prompt.texts().size(), 1);
        // A checked box is stored as "1" even after an earlier write has failed.
        QCOMPARE(f.settings.value(QStringLiteral("form2CheckBox7")), QStringLiteral("1"));
    }

    void optionsAskAndReport()
    {
        F f;
        // Both options are turned on in settings before the window loads them.
        f.settings.setFlag(QStringLiteral("form2CheckBox8"), true);
        f.settings.setFlag(QStringLiteral("form2CheckBox9"), true);
        f.openEntry();
        EntryWindow* w = f.entry();
        // The ask option is loaded as checked even though the box is disabled.
        QVERIFY(F::child<QCheckBox>(w, QStringLiteral("form2CheckBox8"))->isChecked());
        fill(w, {QStringLiteral("张三"), QStringLiteral("现金"), QStringLiteral("餐饮"),
                 QStringLiteral("午餐")});

        // Answering No leaves nothing stored and the counter unchanged.
        f.prompt.queueAnswer(Prompt::Answer::No);
        F::click(w, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要保存该条收支数据吗？"});
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Warning);
        QVERIFY(f.prompt.shown().constLast().question);
        QCOMPARE(f.storedRecords().size(), 0);
        QCOMPARE(F::child<QLabel>(w, QStringLiteral("counterPanel"))->text(),
                 QStringLiteral("你已录入 0 条数据"));

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        F::click(w, "saveButton");
        // Prompt texts pile up across both saves: the first question, the second question, then
        // the success report with an information icon.
        QCOMPARE(f.prompt.texts(),
                 (QStringList{"真的要保存该条收支数据吗？", "真的要保存该条收支数据吗？", "数据保存成功"}));
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Information);
        QCOMPARE(f.storedRecords().size(), 1);
    }

    void enterInThePriceBoxSavesTheNewPrice()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        fill(w, {QStringLiteral("张三"), QStringLiteral("现金"), QStringLiteral("餐饮"),
                 QStringLiteral("午餐")});
        F::type(F::lineEdit(w, "quantityEdit"), QStringLiteral("3"));
        F::type(F::lineEdit(w, "priceEdit"), QStringLiteral("5"));
        // Focus leaves the price and then the price is retyped, so Return arrives before any focus
        // change has settled 8.25.
        w->findChild<QLineEdit*>(QStringLiteral("quantityEdit"))->setFocus();
        F::type(F::lineEdit(w, "priceEdit"), QStringLiteral("8.25"));
        QTest::keyClick(F::lineEdit(w, "priceEdit"), Qt::Key_Return);

        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(
            f.storedRecords(),
            QStringList{QStringLiteral("张三|现金|餐饮|午餐|-||8.25|3|24.75|%1|2024-03-15").arg(f.home)});
        QCOMPARE(F::lineEdit(w, "totalEdit")->text(), QStringLiteral("24.75"));
        // A '-' record counts in footer row 1.
        QCOMPARE(f.activeGrid()->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥24.75"));
    }

    void priceAndQuantitySettleOnFocusChanges()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit* price = F::lineEdit(w, "priceEdit");
        QLineEdit* quantity = F::lineEdit(w, "quantityEdit");
        QLineEdit* total = F::lineEdit(w, "totalEdit");

        price->setFocus();
        // Leaving an empty price sets it to 0, and the total becomes 0.
        F::type(price, QString());
        quantity->setFocus();
        QCOMPARE(price->text(), QStringLiteral("0"));
        QCOMPARE(total->text(), QStringLiteral("0"));
        // A zero quantity becomes 1 when focus leaves it.
        F::type(quantity, QStringLiteral("0"));
        price->setFocus();
        QCOMPARE(quantity->text(), QStringLiteral("1"));
        F::type(price, QStringLiteral("0.1"));
        quantity->setFocus();
        F::type(quantity, QStringLiteral("3"));
        price->setFocus();
        // 0.1*3 is shown as 0.3, even though the same product in doubles is 0.30000000000000004.
        QCOMPARE(total->text(), QStringLiteral("0.3"));
        // Only a number can be typed; twelve digits before the point are taken.
        F::type(price, QStringLiteral("1e5x"));
        // The 1 and 5 are taken while e and x are refused, leaving 15.
        QCOMPARE(price->text(), QStringLiteral("15"));
        F::type(price, QStringLiteral("123456789012"));
        // Exactly twelve digits before the point are accepted.
        QCOMPARE(price->text(), QStringLiteral("123456789012"));
        F::type(price, QStringLiteral("-2.5"));
        quantity->setFocus();
        // A leading minus is taken, and once focus leaves the price the total is -2.5*3 = -7.5.
        QCOMPARE(total->text(), QStringLiteral("-7.5"));
    }

    void refusedKeysAreTold_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // before is typed first and accepted; typed is then refused, and message names the reason.
        QTest::newRow("13th digit") << "priceEdit"
                                    << "123456789012"
                                    << "3" << QStringLiteral("单价最多12位整数");
        QTest::newRow("letter") << "priceEdit"
                                << "12"
                                << "a" << QStringLiteral("单价只能输入数字");
        QTest::newRow("fifth decimal") << "priceEdit"
                                       << "-1.2345"
                                       << "6" << QStringLiteral("单价最多4位小数");
        // 999999999999.9992 would be stored as 999999999999.9991.
        QTest::newRow("between two doubles") << "priceEdit"
                                             << "999999999999.999"
                                             << "2" << QStringLiteral("单价位数太多，无法精确保存");
        QTest::newRow("second point") << "quantityEdit"
                                      << "2.5"
                                      << "." << QStringLiteral("数量只能输入数字");
        // The quantity has the same twelve-digit limit as the price.
        QTest::newRow("quantity 13th digit") << "quantityEdit"
                                             << "999999999999"
                                             << "9" << QStringLiteral("数量最多12位整数");
        QTest::newRow("input method text")
            << "quantityEdit"
            << "3" << QStringLiteral("个") << QStringLiteral("数量只能输入数字");
    }
    void refusedKeysAreTold()
    {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        QLineEdit* edit = F::lineEdit(w, qPrintable(box));
        auto* shown = w->findChild<QLabel*>(QStringLiteral("amountMessage"));
        QVERIFY(shown);
        F::type(edit, before);
        QCOMPARE(edit->text(), before);
        QVERIFY(!shown->isVisible());

        // The refused text leaves the field unchanged and shows a red label instead of a prompt.
        UserTyping::typeText(edit, typed);
        QCOMPARE(edit->text(), before);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown->text(), message);
        QCOMPARE(shown->palette().color(QPalette::WindowText), QColor(Qt::red));

        // The next key that is taken clears the word.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Backspace is taken, so it both removes the last character and hides the label.
        QCOMPARE(edit->text(), before.chopped(1));
        QVERIFY(!shown->isVisible());
        // No prompt is raised at any point for refused input.
        QCOMPARE(f.prompt.texts(), QStringList());
    }

    void clearAfterSave_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("after");

        // kept is what allFieldTexts reads after a save with no clear option: five lookups, price
        // 2, quantity 3 and total 2*3=6.
        const QStringList kept{"张三", "现金", "餐饮", "午餐", "聚餐", "2", "3", "6"};
        // Returns kept with one position replaced, so each row states only the field it clears.
        auto cleared = [&](int index, const QString& value) {
            QStringList texts = kept;
            texts[index] = value;
            return texts;
        };
        QTest::newRow("none") << "" << kept;
        QTest::newRow("people") << "form2CheckBox1" << cleared(0, "");
        QTest::newRow("method") << "form2CheckBox7" << cleared(1, "");
        QTest::newRow("category") << "form2CheckBox2" << cleared(2, "");
        QTest::newRow("item") << "form2CheckBox3" << cleared(3, "");
        QTest::newRow("note") << "form2CheckBox5" << cleared(4, "");
        // A cleared price reads 0, not empty, and the total still shows the saved 6.
        QTest::newRow("price") << "form2CheckBox4" << cleared(5, "0");
        // Clearing the quantity sets it to 1 and also empties the total, whereas clearing the
        // price leaves the total in place.
        QStringList quantity = cleared(6, "1");
        quantity[7] = QString();
        QTest::newRow("quantity") << "form2CheckBox11" << quantity;
    }

    void clearAfterSave()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, after);
        F f;
        // An empty box name means no clear option is turned on.
        if (!box.isEmpty())
            f.settings.setFlag(box, true);
        f.openEntry();
        EntryWindow* w = f.entry();
        fill(w, {QStringLiteral("张三"), QStringLiteral("现金"), QStringLiteral("餐饮"),
                 QStringLiteral("午餐"), QStringLiteral("聚餐")});
        F::type(F::lineEdit(w, "priceEdit"), QStringLiteral("2"));
        F::type(F::lineEdit(w, "quantityEdit"), QStringLiteral("3"));
        F::click(w, "saveButton");
        QCOMPARE(f.storedRecords().size(), 1);
        QCOMPARE(allFieldTexts(w), after);
        // An emptied field leaves no old pick highlighted in its list box.
        for (int list = 0; list < 5; ++list) {
            if (after.at(list).isEmpty()) {
                QCOMPARE(F::selected(F::listBox(w, list)), QString());
                QCOMPARE(F::listBox(w, list)->currentRow(), -1);
            }
        }
        // Colours stay as they were, and the lists too.
        for (int list = 0; list < 5; ++list)
            QCOMPARE(F::textColor(F::field(w, list)), QColor(Qt::black));
        // Even when the category field is cleared, the items list still holds the saved category's
        // items.
        QCOMPARE(F::values(F::listBox(w, F::Items)), (QStringList{"午餐", "晚餐"}));
    }

    void optionBoxesAreStoredButNotWhileLoading()
    {
        F f;
        f.settings.setFlag(QStringLiteral("form2CheckBox3"), true);
        f.settings.setFlag(QStringLiteral("form2CheckBox9"), true);
        // A temporary table and trigger log each update of the settings table in order, so the
        // test sees every write and its value.
        QVERIFY(f.t.db().execute(QStringLiteral("CREATE TEMP TABLE writes(k TEXT, v TEXT)")));
        QVERIFY(f.t.db().execute(
            QStringLiteral("CREATE TEMP TRIGGER logWrites AFTER UPDATE ON main.ziduan "
                           "BEGIN INSERT INTO writes VALUES(new.ziduan, new.neirong); END")));
        auto writes = [&f] {
            QStringList rows;
            QSqlQuery q = f.t.db().query(QStringLiteral("SELECT k, v FROM writes ORDER BY rowid"));
            while (q.next())
                rows.append(q.value(0).toString() + QLatin1Char('=') + q.value(1).toString());
            return rows;
        };
        f.openEntry();
        EntryWindow* w = f.entry();
        QStringList checked;
        for (QCheckBox* box : w->findChildren<QCheckBox*>()) {
            if (box->isChecked())
                checked.append(box->objectName());
        }
        checked.sort();
        QCOMPARE(checked, (QStringList{"form2CheckBox3", "form2CheckBox9"}));
        // Loading the saved states into the boxes writes nothing.
        QCOMPARE(writes(), QStringList());

        F::click(w, "form2CheckBox9");
        F::click(w, "form2CheckBox4");
        // Each click writes exactly one row, with the box's new state as 1 or 0.
        QCOMPARE(writes(), (QStringList{"form2CheckBox9=0", "form2CheckBox4=1"}));

        // The unlabelled box sets all seven clear-after-save boxes; only they are stored.
        F::click(w, "clearAllBox");
        // Boxes 3 and 4 are already checked and are not written again, so exactly five rows follow
        // the first two.
        QCOMPARE(writes().mid(2), (QStringList{"form2CheckBox1=1", "form2CheckBox7=1", "form2CheckBox2=1",
                                               "form2CheckBox11=1", "form2CheckBox5=1"}));
        F::click(w, "clearAllBox");
        // Unchecking writes all seven, in the same fixed box order.
        QCOMPARE(writes().mid(7),
                 (QStringList{"form2CheckBox1=0", "form2CheckBox7=0", "form2CheckBox2=0", "form2CheckBox3=0",
                              "form2CheckBox4=0", "form2CheckBox11=0", "form2CheckBox5=0"}));
        // flags returns the stored states of every key with this prefix, so the last write can be
        // read back as false.
        QCOMPARE(f.settings.flags(QStringLiteral("form2CheckBox")).value(QStringLiteral("form2CheckBox3")),
                 false);

        // Loaded once per run: a later showing keeps what the boxes hold.
        f.settings.setFlag(QStringLiteral("form2CheckBox1"), true);
        w->close();
        f.clickTool("entryAction");
        QVERIFY(!F::child<QCheckBox>(w, QStringLiteral("form2CheckBox1"))->isChecked());
    }

    void counterCountsSavesSinceShowing()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        auto* counter = F::child<QLabel>(w, QStringLiteral("counterPanel"));
        fill(w, {QStringLiteral("张三"), QStringLiteral("现金"), QStringLiteral("餐饮"),
                 QStringLiteral("午餐")});
        F::click(w, "saveButton");
        F::click(w, "saveButton");
        QCOMPARE(counter->text(), QStringLiteral("你已录入 2 条数据"));
        // An unlisted person makes the save fail, so the counter stays at 2.
        F::type(F::field(w, F::People), QStringLiteral("王五"));
        F::click(w, "saveButton");
        QCOMPARE(counter->text(), QStringLiteral("你已录入 2 条数据"));

        // The next showing starts again at 0 with empty fields, keeping the date and sign.
        F::choose(F::child<QComboBox>(w, QStringLiteral("signBox")), QStringLiteral("+"));
        F::child<DateField>(w, QStringLiteral("dateEdit"))->setDate(QDate(2024, 3, 2));
        w->close();
        QVERIFY(!w->isVisible());
        f.clickTool("entryAction");
        QVERIFY(w->isVisible());
        QCOMPARE(counter->text(), QStringLiteral("你已录入 0 条数据"));
        // A new showing resets the fields and the counter but keeps the sign and the date.
        QCOMPARE(allFieldTexts(w), (QStringList{"", "", "", "", "", "0", "1", ""}));
        QCOMPARE(F::child<QComboBox>(w, QStringLiteral("signBox"))->currentText(), QStringLiteral("+"));
        QCOMPARE(F::child<DateField>(w, QStringLiteral("dateEdit"))->date(), QDate(2024, 3, 2));
    }

    void bookBoxFollowsAndDrivesThePage()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        auto* book = F::child<QComboBox>(w, QStringLiteral("bookBox"));
        F::type(F::field(w, F::People), QStringLiteral("张三"));

        // Choosing a book in the window switches the page's current book and tab, reloads the
        // lists and clears the typed person.
        F::choose(book, QStringLiteral("公司"));
        QCOMPARE(f.page->currentBookName(), QStringLiteral("公司"));
        QCOMPARE(f.page->tabCaption(f.page->activeTab()), QStringLiteral("公司"));
        QCOMPARE(F::values(F::listBox(w, F::People)), QStringList{"王五"});
        QCOMPARE(F::field(w, F::People)->currentText(), QString());

        // A record goes to the book of 帐套 and shows on its tab.
        fill(w, {QStringLiteral("王五"), QStringLiteral("支票"), QStringLiteral("办公"),
                 QStringLiteral("文具")});
        F::type(F::lineEdit(w, "priceEdit"), QStringLiteral("3"));
        F::click(w, "saveButton");
        // The record is stored under the office book's id.
        QCOMPARE(f.storedRecords(),
                 QStringList{QStringLiteral("王五|支票|办公|文具|-||3|1|3|%1|2024-03-15").arg(f.office)});
        // The saved record appears on the office tab's grid.
        QCOMPARE(f.notes().size(), 1);

        // The page's selector and its tabs lead the window's 帐套 and lists.
        f.openBook(QStringLiteral("家庭"));
        QCOMPARE(book->currentText(), QStringLiteral("家庭"));
        QCOMPARE(F::values(F::listBox(w, F::People)), (QStringList{"张三", "Li Si"}));
        // Tab 1 is the office book, the second book opened.
        f.clickBookTab(1);
        QCOMPARE(book->currentText(), QStringLiteral("公司"));
        QCOMPARE(F::values(F::listBox(w, F::People)), QStringList{"王五"});
    }

    void sixthBookIsRefused()
    {
        F f;
        QStringList names;
        // Adds four books, making six books in all.
        for (int n = 3; n <= 6; ++n)
            f.addBook(QStringLiteral("帐%1").arg(n));
        f.openEntry();
        // Opening these four besides the home book fills the five tabs that are allowed.
        for (const char* name : {"公司", "帐3", "帐4", "帐5"})
            f.openBook(QString::fromUtf8(name));
        EntryWindow* w = f.entry();
        auto* book = F::child<QComboBox>(w, QStringLiteral("bookBox"));
        QCOMPARE(book->currentText(), QStringLiteral("帐5"));
        f.clickBookTab(1);
        QCOMPARE(book->currentText(), QStringLiteral("公司"));
        F::type(F::field(w, F::People), QStringLiteral("王五"));

        // A sixth book is refused with an error prompt; the box returns to the current book and
        // the lists stay as they were.
        F::choose(book, QStringLiteral("帐6"));
        QCOMPARE(f.prompt.texts(), QStringList{"最多只可显示5个活动帐套，请先双击关闭不常用的"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
        QCOMPARE(book->currentText(), QStringLiteral("公司"));
        QCOMPARE(f.page->currentBookName(), QStringLiteral("公司"));
        QCOMPARE(F::values(F::listBox(w, F::People)), QStringList{"王五"});
        // The typed person is still cleared, although the book did not change.
        QCOMPARE(F::field(w, F::People)->currentText(), QString());
    }

    void entryAsksItsPasswordOncePerPeriod()
    {
        F f;
        // The guard period is given as a setting text of one minute.
        f.guardOperations(QStringLiteral("1分钟"));
        f.openEntry();
        EntryWindow* w = f.entry();
        fill(w, {QStringLiteral("张三"), QStringLiteral("现金"), QStringLiteral("餐饮"),
                 QStringLiteral("午餐")});
        {
            // Closing the check window stops the save silently.
            ModalAnswer<OperationCheckWindow> cancel([](OperationCheckWindow* c) { c->reject(); });
            F::click(w, "saveButton");
            // Exactly one check window appears; when it is rejected, nothing is stored and no
            // prompt follows.
            QCOMPARE(cancel.times(), 1);
        }
        QCOMPARE(f.storedRecords().size(), 0);
        QCOMPARE(f.prompt.texts(), QStringList());

        // Answers the password checks from here on and records each prompt text.
        PasswordAnswer answer(QStringLiteral("in"));
        F::click(w, "saveButton");
        f.clock.advanceSeconds(59);
        // 59 seconds still lies inside the one-minute period, so this save is not asked.
        F::click(w, "saveButton");
        QCOMPARE(answer.prompts, QStringList{"请输入录入密码"});
        QCOMPARE(f.storedRecords().size(), 2);
        // Two more seconds pass the minute, so the next save asks again.
        f.clock.advanceSeconds(2);
        F::click(w, "saveButton");
        QCOMPARE(answer.prompts, (QStringList{"请输入录入密码", "请输入录入密码"}));
        QCOMPARE(f.storedRecords().size(), 3);
        // Each of the four saves records an Entry check, including the one inside the period that
        // asked nothing.
        QCOMPARE(f.checkedKinds, QList<OperationGuard::Kind>(4, OperationGuard::Kind::Entry));
    }
};

// Uses a full application because the tests show real windows and focus.
QTEST_MAIN(EntryWindowTest)
#include "tst_entry_window.moc"
