/*
 * Drives the entry and edit windows from the keyboard as a user would. It covers typed and refused
 * dates, keeping the date field and calendars in step, field retention after a save, Enter/Esc/Alt
 * shortcuts, the tab order, list-box selection, pinyin-initial completion and the edit window
 * following grid keys. Keyboard sends each key where the application would deliver it and counts
 * the keys, so a test can fix how many presses a record takes. Each window must be activated
 * first, because keys go to the focus widget. The tests expect the date field to open on
 * 2024/3/15.
 */
#include "RecordWindowFixture.h"
#include "ledger/DateField.h"
#include "ledger/PinyinTable.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>

using F = RecordWindowFixture;

namespace {

// Keys as a user presses them: to the open completion list when there is one, otherwise to the
// widget with the keyboard focus. Counts every key.
class Keyboard
{
public:
    // If nothing has focus, QVERIFY2 marks the test failed and returns only from this helper; the
    // key is neither sent nor counted.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = receiver();
        QVERIFY2(target, "no widget has the keyboard focus");
        QTest::keyClick(target, key, modifiers);
        ++count;
    }
    void type(const QString& text)
    {
        // Each character goes out as one key from its Latin-1 code, so only Latin text such as
        // digits, letters and separators can be typed this way.
        for (const QChar c : text) {
            QWidget* target = receiver();
            QVERIFY2(target, "no widget has the keyboard focus");
            QTest::keyClick(target, c.toLatin1());
            ++count;
        }
    }

    // Public so a test can assert the total, as the typical-record test does with 18.
    int count = 0;

private:
    // As the application delivers keys: an open popup takes them, at its own focus widget.
    static QWidget* receiver()
    {
        // A popup without a focus widget of its own receives the key itself.
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        return QApplication::focusWidget();
    }
};

// Returns an empty name when no widget has focus.
QString focusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

void activate(QWidget* w)
{
    w->activateWindow();
    // Fails the test if the window does not become active, since keys would otherwise reach
    // nothing.
    QVERIFY(QTest::qWaitForWindowActive(w));
}

DateField* dateField(QWidget* w)
{
    return F::child<DateField>(w, QStringLiteral("dateEdit"));
}

QCalendarWidget* calendar(QWidget* w)
{
    return F::child<QCalendarWidget>(w, QStringLiteral("calendar"));
}

// Lists column 0 of the open completion list. It returns empty when no popup is open, and also for
// a popup that is not an item view, such as the dropped-down calendar.
QStringList popupEntries()
{
    QStringList shown;
    auto* popup = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
    if (!popup || !popup->isVisible())
        return shown;
    for (int row = 0; row < popup->model()->rowCount(); ++row)
        shown.append(popup->model()->index(row, 0).data().toString());
    return shown;
}

// Picks one listed value in each of the four list boxes so that a save passes the completeness
// check.
void fillListed(QWidget* w)
{
    F::clickValue(F::listBox(w, F::People), QStringLiteral("张三"));
    F::clickValue(F::listBox(w, F::Methods), QStringLiteral("现金"));
    F::clickValue(F::listBox(w, F::Categories), QStringLiteral("餐饮"));
    F::clickValue(F::listBox(w, F::Items), QStringLiteral("午餐"));
}

} // namespace

class RecordKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    // Accepted rows set the date; refused rows keep 2024-03-15 and expect the message "日期无效："
    // followed by the typed text.
    void typedDates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("message");

        // Today is 2024/3/15.
        QTest::newRow("slashes") << "2026/12/05" << false << QDate(2026, 12, 5) << "";
        QTest::newRow("dashes") << "2026-12-05" << true << QDate(2026, 12, 5) << "";
        QTest::newRow("points, short day") << "2026.12.5" << false << QDate(2026, 12, 5) << "";
        QTest::newRow("eight digits") << "20261205" << true << QDate(2026, 12, 5) << "";
        // With no year given, the current year is used: 12/05 becomes 2024-12-05.
        QTest::newRow("month and day") << "12/05" << false << QDate(2024, 12, 5) << "";
        QTest::newRow("month-day") << "12-5" << true << QDate(2024, 12, 5) << "";
        // A lone number is a day of the current month: 5 becomes 2024-03-05.
        QTest::newRow("day of this month") << "5" << false << QDate(2024, 3, 5) << "";
        // Accepted because 2024 is a leap year.
        QTest::newRow("leap day") << "2/29" << false << QDate(2024, 2, 29) << "";
        QTest::newRow("month 13") << "2026/13/01" << false << QDate(2024, 3, 15) << "日期无效：2026/13/01";
        QTest::newRow("30 February") << "2/30" << true << QDate(2024, 3, 15) << "日期无效：2/30";
        QTest::newRow("letters") << "abc" << false << QDate(2024, 3, 15) << "日期无效：abc";
        QTest::newRow("day 32") << "32" << false << QDate(2024, 3, 15) << "日期无效：32";
        // Refused even though each part alone would be valid.
        QTest::newRow("mixed separators")
            << "2026/12-5" << false << QDate(2024, 3, 15) << "日期无效：2026/12-5";
        QTest::newRow("two-digit year") << "26/12/5" << true << QDate(2024, 3, 15) << "日期无效：26/12/5";
    }

    void typedDates()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        DateField* field = dateField(w);
        auto* shown = F::child<QLabel>(w, QStringLiteral("dateMessage"));
        // The window opens on 日期 with its text selected: what is typed replaces it.
        QCOMPARE(focusName(), QStringLiteral("dateEdit"));
        QCOMPARE(field->selectedText(), QStringLiteral("2024/3/15"));

        // Typing replaces the selected date, and Tab or Enter commits it.
        Keyboard keys;
        keys.type(typed);
        keys.press(byEnter ? Qt::Key_Return : Qt::Key_Tab);

        QCOMPARE(field->date(), date);
        // The calendar follows the committed date, or the kept one when the input is refused.
        QCOMPARE(calendar(w)->selectedDate(), date);
        if (message.isEmpty()) {
            // An accepted entry is rewritten in the locale's short form, whatever form was typed.
            QCOMPARE(field->text(), QLocale().toString(date, QLocale::ShortFormat));
            QVERIFY(!shown->isVisible());
            QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::black));
        } else {
            // Refused: the text stays, red, for mending, and the field says why.
            QCOMPARE(field->text(), typed);
            QVERIFY(shown->isVisible());
            QCOMPARE(shown->text(), message);
            QCOMPARE(field->palette().color(QPalette::Text), QColor(Qt::red));
        }

        // Saving takes the date shown, and never another one.
        fillListed(w);
        F::click(w, "saveButton");
        if (message.isEmpty()) {
            // Saved with the window's defaults: empty note, price 0, quantity 1, total 0.
            QCOMPARE(f.prompt.texts(), QStringList());
            QCOMPARE(f.storedRecords(), QStringList{QStringLiteral("张三|现金|餐饮|午餐|-||0|1|0|%1|%2")
                                                        .arg(f.home)
                                                        .arg(date.toString(Qt::ISODate))});
        } else {
            // The save is refused with the same message as an error and stores nothing, and focus
            // returns to the date.
            QCOMPARE(f.prompt.texts(), QStringList{message});
            QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
            QCOMPARE(f.storedRecords(), QStringList());
            QTRY_COMPARE(focusName(), QStringLiteral("dateEdit"));
            // Mended, the message goes and the record is saved with the mended date.
            field->selectAll();
            // Typing alone hides the message, before Enter commits; the lone 9 becomes 2024/3/9.
            keys.type(QStringLiteral("9"));
            QVERIFY(!shown->isVisible());
            keys.press(Qt::Key_Return);
            QCOMPARE(field->text(), QStringLiteral("2024/3/9"));
            F::click(w, "saveButton");
            QCOMPARE(f.storedRecords(),
                     QStringList{QStringLiteral("张三|现金|餐饮|午餐|-||0|1|0|%1|2024-03-09").arg(f.home)});
        }
    }

    // Calendar moves and the field's date are one value: a change on either side shows on the
    // other at once, and the saved date is the one the calendar shows.
    void calendarAndFieldAreOneValue()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        DateField* field = dateField(w);
        QCalendarWidget* cal = calendar(w);
        cal->setFocus(Qt::TabFocusReason);
        Keyboard keys;
        // Right adds a day, Down a week, Left takes a day back, and PageDown/PageUp move a month.
        keys.press(Qt::Key_Right);
        QCOMPARE(field->date(), QDate(2024, 3, 16));
        keys.press(Qt::Key_Down);
        QCOMPARE(field->date(), QDate(2024, 3, 23));
        keys.press(Qt::Key_Left);
        QCOMPARE(field->text(), QStringLiteral("2024/3/22"));
        keys.press(Qt::Key_PageDown);
        QCOMPARE(field->date(), QDate(2024, 4, 22));
        keys.press(Qt::Key_PageUp);
        QCOMPARE(field->date(), QDate(2024, 3, 22));
        // Another month shown: the same day of it is chosen, and the field says so.
        cal->showNextMonth();
        QCOMPARE(cal->selectedDate(), QDate(2024, 4, 22));
        QCOMPARE(field->date(), QDate(2024, 4, 22));
        cal->setCurrentPage(2024, 2);
        QCOMPARE(field->date(), QDate(2024, 2, 22));
        // From January 31 the next page has no day 31, so the day clamps to February 29.
        cal->setSelectedDate(QDate(2024, 1, 31));
        cal->showNextMonth();
        QCOMPARE(field->date(), QDate(2024, 2, 29));

        // What the calendar shows is what is saved.
        fillListed(w);
        F::click(w, "saveButton");
        QCOMPARE(f.storedRecords(),
                 QStringList{QStringLiteral("张三|现金|餐饮|午餐|-||0|1|0|%1|2024-02-29").arg(f.home)});

        // Alt+Down drops a calendar down from the field; Enter there takes its day.
        field->setFocus(Qt::TabFocusReason);
        keys.press(Qt::Key_Down, Qt::AltModifier);
        auto* popup = qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(popup->selectedDate(), QDate(2024, 2, 29));
        // In the dropped calendar Right moves from February 29 to March 1, and Return closes the
        // popup and sets both the field and the window's calendar.
        keys.press(Qt::Key_Right);
        keys.press(Qt::Key_Return);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(field->text(), QStringLiteral("2024/3/1"));
        QCOMPARE(cal->selectedDate(), QDate(2024, 3, 1));

        // And a typed date moves the calendar.
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        // Without a year, 12/1 is 2024-12-01, and the calendar turns its page to December.
        keys.type(QStringLiteral("12/1"));
        keys.press(Qt::Key_Tab);
        QCOMPARE(cal->selectedDate(), QDate(2024, 12, 1));
        QCOMPARE(cal->monthShown(), 12);
    }

    // By default the price is kept after a save; with the clear box for price set, it resets to
    // "0".
    void keptFieldsAreReplacedByTyping_data()
    {
        QTest::addColumn<QString>("clearBox");
        QTest::addColumn<QString>("priceAfterSave");
        QTest::newRow("price kept") << ""
                                    << "30";
        QTest::newRow("price cleared") << "form2CheckBox4"
                                       << "0";
    }

    void keptFieldsAreReplacedByTyping()
    {
        QFETCH(QString, clearBox);
        QFETCH(QString, priceAfterSave);
        F f;
        if (!clearBox.isEmpty())
            f.settings.setFlag(clearBox, true);
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        fillListed(w);
        QLineEdit* price = F::lineEdit(w, "priceEdit");
        price->setFocus(Qt::TabFocusReason);
        Keyboard keys;
        keys.type(QStringLiteral("30"));
        keys.press(Qt::Key_Return);
        // After the save the price box holds its kept or cleared text fully selected, so the next
        // typing replaces it rather than appending.
        QCOMPARE(price->text(), priceAfterSave);
        QCOMPARE(price->selectedText(), priceAfterSave);
        keys.type(QStringLiteral("12"));
        QCOMPARE(price->text(), QStringLiteral("12"));
        keys.press(Qt::Key_Return);
        // QString::arg fills both %1 places, price and total, because quantity 1 makes them equal.
        const QString row = QStringLiteral("张三|现金|餐饮|午餐|-||%1|1|%1|") + QString::number(f.home) +
                            QStringLiteral("|2024-03-15");
        QCOMPARE(f.storedRecords(), (QStringList{row.arg(30), row.arg(12)}));
    }

    void escEnterAndButtons()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        fillListed(w);
        Keyboard keys;
        // Enter in 数量 saves as Enter in 单价 does.
        F::lineEdit(w, "quantityEdit")->setFocus(Qt::TabFocusReason);
        keys.type(QStringLiteral("4"));
        // Enter in the quantity box saves: price 0 × 4 leaves the total 0.
        keys.press(Qt::Key_Return);
        QCOMPARE(f.storedRecords(),
                 QStringList{QStringLiteral("张三|现金|餐饮|午餐|-||0|4|0|%1|2024-03-15").arg(f.home)});
        // Enter on the focused button presses it.
        F::child<QPushButton>(w, QStringLiteral("saveButton"))->setFocus(Qt::TabFocusReason);
        keys.press(Qt::Key_Return);
        QCOMPARE(f.storedRecords().size(), 2);
        // Counts the saves made in this window, two so far.
        QCOMPARE(F::child<QLabel>(w, QStringLiteral("counterPanel"))->text(),
                 QStringLiteral("你已录入 2 条数据"));
        // Alt+S saves from any field.
        F::field(w, F::Notes)->setFocus(Qt::TabFocusReason);
        keys.press(Qt::Key_S, Qt::AltModifier);
        QCOMPARE(f.storedRecords().size(), 3);
        // Esc closes the window.
        keys.press(Qt::Key_Escape);
        QVERIFY(!w->isVisible());

        // The same keys on the edit window: it opens with focus on the date field, and Esc closes
        // it as well.
        f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 2, QStringLiteral("a"));
        f.page->loadActiveTab();
        f.doubleClickRecord(0);
        RecordEditWindow* edit = f.edit();
        QTRY_VERIFY(edit->isVisible());
        activate(edit);
        QCOMPARE(focusName(), QStringLiteral("dateEdit"));
        keys.press(Qt::Key_Escape);
        QVERIFY(!edit->isVisible());
    }

    // Alt+digit toggles the option boxes without moving focus. Index 0 of the array, clearAllBox,
    // has no digit key, so the loop covers 1 to 7.
    void optionBoxesAreOutOfTheTabChainButHaveKeys()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        Keyboard keys;
        const char* boxes[] = {"clearAllBox",    "form2CheckBox1", "form2CheckBox7",  "form2CheckBox2",
                               "form2CheckBox3", "form2CheckBox4", "form2CheckBox11", "form2CheckBox5"};
        for (int digit = 1; digit < 8; ++digit) {
            keys.press(Qt::Key(Qt::Key_0 + digit), Qt::AltModifier);
            QVERIFY2(F::child<QCheckBox>(w, QString::fromLatin1(boxes[digit]))->isChecked(), boxes[digit]);
            // Each keyed toggle is stored at once as "1".
            QCOMPARE(f.settings.value(QString::fromLatin1(boxes[digit])), QStringLiteral("1"));
        }
        // Alt+T sets form2CheckBox9, and Alt+L flips the left-column toggle.
        keys.press(Qt::Key_T, Qt::AltModifier);
        QCOMPARE(f.settings.value(QStringLiteral("form2CheckBox9")), QStringLiteral("1"));
        auto* toggle = F::child<QPushButton>(w, QStringLiteral("leftToggle"));
        keys.press(Qt::Key_L, Qt::AltModifier);
        QCOMPARE(toggle->text(), QStringLiteral("显示左栏"));
        // The focus never left 日期.
        QCOMPARE(focusName(), QStringLiteral("dateEdit"));
    }

    void tabGoesThroughTheFieldsInOrder_data()
    {
        QTest::addColumn<bool>("twoBooks");
        QTest::newRow("two books") << true;
        QTest::newRow("one book") << false;
    }

    // Starting on the date field, one Shift+Tab then sixteen Tabs record 17 stops. With two books
    // the cycle is all 17 fields, from the book box round to the fifth list box.
    void tabGoesThroughTheFieldsInOrder()
    {
        QFETCH(bool, twoBooks);
        F f;
        if (!twoBooks)
            QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM zhangtao WHERE id = ?"), {f.office}));
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        QCOMPARE(focusName(), QStringLiteral("dateEdit"));
        Keyboard keys;
        keys.press(Qt::Key_Tab, Qt::ShiftModifier);
        QStringList visited{focusName()};
        // With one book the cycle has 16 stops, so sixteen Tabs from the last list box come back
        // to it.
        for (int i = 0; i < 16; ++i) {
            keys.press(Qt::Key_Tab);
            visited.append(focusName());
        }
        QStringList expected{"bookBox",    "dateEdit",  "field1",     "field2",       "field3",
                             "field4",     "signBox",   "priceEdit",  "quantityEdit", "field5",
                             "saveButton", "calendar",  "RzListBox1", "RzListBox2",   "RzListBox3",
                             "RzListBox4", "RzListBox5"};
        // With one book, 帐套 is passed by: back from 日期 is the last list box.
        if (!twoBooks)
            expected.first() = QStringLiteral("RzListBox5");
        // The calendar's focus goes to the table inside it.
        for (QString& name : visited) {
            if (name == QLatin1String("qt_calendar_calendarview"))
                name = QStringLiteral("calendar");
        }
        QCOMPARE(visited, expected);
    }

    // A whole record in 18 keys: "9" and Tab (2), four sets of initials with Tab (12), Tab past
    // the sign (1), "12" (2) and Return (1).
    void aTypicalRecordFromTheKeyboard()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        Keyboard keys;
        keys.type(QStringLiteral("9"));
        keys.press(Qt::Key_Tab);
        // Tab with an offer open leaves each field on the offered value, as the stored row shows.
        for (const char* initials : {"zs", "xj", "cy", "wc"}) {
            keys.type(QString::fromLatin1(initials));
            keys.press(Qt::Key_Tab);
        }
        keys.press(Qt::Key_Tab);
        keys.type(QStringLiteral("12"));
        keys.press(Qt::Key_Return);

        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.storedRecords(),
                 QStringList{QStringLiteral("张三|现金|餐饮|午餐|-||12|1|12|%1|2024-03-09").arg(f.home)});
        QCOMPARE(keys.count, 18);
    }

    void listBoxesFillTheFieldWithEnter()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        Keyboard keys;
        F::listBox(w, F::People)->setFocus(Qt::TabFocusReason);
        // The two Downs land on the second person. Return fills the field, turns it black and
        // moves focus into that field.
        keys.press(Qt::Key_Down);
        keys.press(Qt::Key_Down);
        keys.press(Qt::Key_Return);
        QCOMPARE(F::field(w, F::People)->currentText(), QStringLiteral("Li Si"));
        QCOMPARE(F::textColor(F::field(w, F::People)), QColor(Qt::black));
        QCOMPARE(focusName(), QStringLiteral("field1"));

        F::listBox(w, F::Categories)->setFocus(Qt::TabFocusReason);
        // End selects the last category. Return fills it, narrows the item list to that category's
        // items and focuses field3.
        keys.press(Qt::Key_End);
        keys.press(Qt::Key_Return);
        QCOMPARE(F::field(w, F::Categories)->currentText(), QStringLiteral("交通"));
        QCOMPARE(F::values(F::listBox(w, F::Items)), QStringList{"公交"});
        QCOMPARE(focusName(), QStringLiteral("field3"));
    }

    void pinyinInitialsFindValues_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("listed");

        // Initials match listed values whatever their case.
        QTest::newRow("person") << int(F::People) << "zs" << QStringList{"张三"} << "张三" << true;
        QTest::newRow("upper case") << int(F::People) << "ZS" << QStringList{"张三"} << "张三" << true;
        QTest::newRow("category") << int(F::Categories) << "cy" << QStringList{"餐饮"} << "餐饮" << true;
        QTest::newRow("one letter") << int(F::Categories) << "j" << QStringList{"交通"} << "交通" << true;
        // 行 reads xíng and háng.
        QTest::newRow("method, usual reading")
            << int(F::Methods) << "yhk" << QStringList{"银行卡"} << "银行卡" << true;
        QTest::newRow("method, other reading")
            << int(F::Methods) << "yx" << QStringList{"银行卡"} << "银行卡" << true;
        // The notes field offers values from its list by initials too.
        QTest::newRow("note") << int(F::Notes) << "jc" << QStringList{"聚餐"} << "聚餐" << true;
        // Latin typing completes in the field as before, with no list.
        QTest::newRow("latin") << int(F::People) << "Li" << QStringList{} << "Li Si" << true;
        // With no match the text stays as typed, red and unselected in the list.
        QTest::newRow("no match") << int(F::People) << "qq" << QStringList{} << "qq" << false;
        // Three letters cannot match a two-character value.
        QTest::newRow("too many letters") << int(F::People) << "zsx" << QStringList{} << "zsx" << false;
    }

    void pinyinInitialsFindValues()
    {
        QFETCH(int, list);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(QString, text);
        QFETCH(bool, listed);
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        activate(w);
        QComboBox* box = F::field(w, list);
        box->setFocus(Qt::TabFocusReason);
        Keyboard keys;
        keys.type(typed);
        // The offers are read while the popup is still open, before any key commits.
        QCOMPARE(popupEntries(), offered);
        // Enter takes an offer; without one it would add the typed text to the list, so Tab.
        keys.press(offered.isEmpty() ? Qt::Key_Tab : Qt::Key_Return);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(box->currentText(), text);
        // Black text with a selected list entry means the text is a listed value; red with no
        // selection means it is not.
        QCOMPARE(F::textColor(box), listed ? QColor(Qt::black) : QColor(Qt::red));
        QCOMPARE(F::selected(F::listBox(w, list)), listed ? text : QString());
        // Nothing was added to the list.
        QCOMPARE(f.prompt.texts(), QStringList());
        // Neither Enter on an offer nor Tab without one adds the typed letters to the list.
        QCOMPARE(F::values(F::listBox(w, list)).contains(typed), false);
    }

    // One letter stands for each character from the start, and either reading of a character
    // counts. Digits stand for themselves and blanks are skipped. Latin text matches letter by
    // letter ignoring case, not by word initials, and an empty text matches nothing.
    void initialsStandForTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<bool>("found");
        QTest::newRow("name") << "张三"
                              << "zs" << true;
        QTest::newRow("beginning") << "张三"
                                   << "z" << true;
        QTest::newRow("more letters than characters") << "张三"
                                                      << "zsa" << false;
        QTest::newRow("usual reading of 行") << "银行卡"
                                             << "yxk" << true;
        QTest::newRow("other reading of 行") << "银行卡"
                                             << "yhk" << true;
        QTest::newRow("wrong letter") << "银行卡"
                                      << "yk" << false;
        QTest::newRow("digits and blanks") << "3号 楼"
                                           << "3hl" << true;
        QTest::newRow("latin") << "Li Si"
                               << "LISI" << true;
        QTest::newRow("latin initials are no words") << "Li Si"
                                                     << "ls" << false;
        QTest::newRow("empty text") << ""
                                    << "a" << false;
    }

    void initialsStandForTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, letters);
        QFETCH(bool, found);
        // Checks the matching rule directly, without any window.
        QCOMPARE(PinyinTable::startsWith(text, letters), found);
    }

    void editWindowFollowsTheKeys()
    {
        F f;
        f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 2, QStringLiteral("a"));
        f.addRecord(f.home, QDate(2024, 3, 2), QStringLiteral("-"), 5, QStringLiteral("b"), 1,
                    QStringLiteral("Li Si"));
        f.logIn(QStringLiteral("家庭"));
        f.doubleClickRecord(0);
        RecordEditWindow* w = f.edit();
        QTRY_VERIFY(w->isVisible());
        auto* number = F::child<QLabel>(w, QStringLiteral("recordNumberPanel"));
        QCOMPARE(number->text(), QStringLiteral("1"));

        DataGrid* grid = f.activeGrid();
        // The page must be active for the grid to take the arrow keys; the edit window then
        // follows the grid's current row.
        activate(f.page.get());
        grid->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(f.page->currentRow(), 1);
        QCOMPARE(number->text(), QStringLiteral("2"));
        QCOMPARE(F::field(w, F::People)->currentText(), QStringLiteral("Li Si"));
        QCOMPARE(F::field(w, F::Notes)->currentText(), QStringLiteral("b"));

        // 修改 rewrites the record the grid highlights, not the one clicked before.
        F::type(F::field(w, F::Notes), QStringLiteral("changed"));
        // The modify rewrites the highlighted second record and leaves the first one's note "a"
        // untouched.
        F::click(w, "modifyButton");
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.notes(), (QStringList{"a", "changed"}));

        // Up moves back to row 0, and the window reloads that record's note.
        QTest::keyClick(grid, Qt::Key_Up);
        QCOMPARE(number->text(), QStringLiteral("1"));
        QCOMPARE(F::field(w, F::Notes)->currentText(), QStringLiteral("a"));
    }
};

QTEST_MAIN(RecordKeysTest)
#include "tst_record_keys.moc"
