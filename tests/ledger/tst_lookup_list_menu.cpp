/*
 * Tests the context menus of the five lookup lists (people, payment methods, categories, items,
 * notes) in the entry and edit windows. The tests cover which entries each menu offers, renaming
 * through "修改" with its dialog and confirmation, deleting the selected value or a whole list, and
 * the rule that item commands need a category chosen in its list. Each test builds a
 * RecordWindowFixture with the books home and office and opens a record window. It then clicks
 * list values, queues prompt answers before running a menu command, and finally compares list
 * widgets, drop-downs, the lists stored per book and the stored records.
 */
#include "RecordWindowFixture.h"

using F = RecordWindowFixture;

namespace {

// Reads each stored record row as "book:category/item", taking its '|'-separated fields 9, 2 and
// 3, as the expected values in the rename tests read them.
QStringList recordCategories(F& f)
{
    QStringList rows;
    for (const QString& row : f.storedRecords()) {
        const QStringList fields = row.split(QLatin1Char('|'));
        rows.append(fields.at(9) + QLatin1Char(':') + fields.at(2) + QLatin1Char('/') + fields.at(3));
    }
    return rows;
}

} // namespace

class LookupListMenuTest : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole run so the windows work in the Chinese locale that every expected
    // menu text and prompt assumes.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    // Each row pairs a list with the full menu that chooseFromMenu returns when no entry is
    // chosen, with "-" at each separator; only categories and items end with a second separator
    // and "转移到...".
    void entriesPerList_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QStringList>("entries");

        const QString copyAll = QStringLiteral("[所有字段]拷贝其它帐套的...");
        QTest::newRow("people") << int(F::People)
                                << QStringList{"修改", "删除所选", "删除全部人员", "拷贝其它帐套的人员",
                                               "-",    copyAll};
        QTest::newRow("methods") << int(F::Methods)
                                 << QStringList{
                                        "修改", "删除所选", "删除全部支付方式", "拷贝其它帐套的支付方式",
                                        "-",    copyAll};
        QTest::newRow("categories")
            << int(F::Categories)
            << QStringList{"修改",  "删除所选", "删除全部类别", "拷贝其它帐套的类别/项目", "-",
                           copyAll, "-",        "转移到..."};
        QTest::newRow("items") << int(F::Items)
                               << QStringList{"修改",  "删除所选", "删除全部项目", "拷贝其它帐套的项目", "-",
                                              copyAll, "-",        "转移到..."};
        QTest::newRow("notes") << int(F::Notes)
                               << QStringList{"修改", "删除所选", "删除全部备注", "拷贝其它帐套的备注",
                                              "-",    copyAll};
    }

    void entriesPerList()
    {
        QFETCH(int, list);
        QFETCH(QStringList, entries);
        F f;
        f.openEntry();
        // The menu is set up anew for each list, whichever came before.
        F::chooseFromMenu(F::listBox(f.entry(), F::Categories), QString());
        F::chooseFromMenu(F::listBox(f.entry(), F::People), QString());
        QCOMPARE(F::chooseFromMenu(F::listBox(f.entry(), list), QString()), entries);
        // Listing the entries must not run a command, so no prompt may have appeared.
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void renamingACategoryCarriesItsItemsAndRecords()
    {
        F f;
        // One record per book, both filed under 餐饮/午餐, so the rename can be seen to reach home's
        // record and not office's.
        f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("a"));
        f.addRecord(f.office, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("b"));
        f.openEntry();
        EntryWindow* w = f.entry();
        F::clickValue(F::listBox(w, F::Categories), QStringLiteral("餐饮"));
        // The new name is padded with spaces; the prompt text and every stored value below show it
        // trimmed to "饮食".
        RenameAnswer answer(QStringLiteral(" 饮食 "));
        // Yes is queued before the command so that the confirmation asked during the rename is
        // accepted.
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        F::chooseFromMenu(F::listBox(w, F::Categories), QStringLiteral("修改"));

        // The rename dialog ran once, showing the old value with an empty new field, and closed
        // once the rename went through.
        QCOMPARE(answer.times(), 1);
        QCOMPARE(answer.shownOld, QStringList{"餐饮"});
        QCOMPARE(answer.shownNew, QStringList{""});
        QCOMPARE(answer.stayedOpen, QList<bool>{false});
        QCOMPARE(f.prompt.texts(), QStringList{"真的要把 [餐饮] 修改成 [饮食] 吗？"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Warning);
        // The list, the drop-down and the field's text all take the new name in place, so it keeps
        // its position ahead of 交通.
        QCOMPARE(F::values(F::listBox(w, F::Categories)), (QStringList{"饮食", "交通"}));
        QCOMPARE(F::dropDownValues(F::field(w, F::Categories)), (QStringList{"饮食", "交通"}));
        QCOMPARE(F::field(w, F::Categories)->currentText(), QStringLiteral("饮食"));
        // In home both the category list and the key of its item list change; office has its own
        // 餐饮 and keeps it in its lists and its record.
        QCOMPARE(f.storedList(f.home, QStringLiteral("leibie")), (QStringList{"饮食", "交通"}));
        QCOMPARE(f.storedList(f.home, QStringLiteral("饮食")), (QStringList{"午餐", "晚餐"}));
        QCOMPARE(f.storedList(f.home, QStringLiteral("餐饮")), QStringList());
        QCOMPARE(f.storedList(f.office, QStringLiteral("leibie")), (QStringList{"餐饮", "办公"}));
        QCOMPARE(f.storedList(f.office, QStringLiteral("餐饮")), QStringList{"午餐"});
        QCOMPARE(recordCategories(f), (QStringList{QStringLiteral("%1:饮食/午餐").arg(f.home),
                                                   QStringLiteral("%1:餐饮/午餐").arg(f.office)}));
    }

    void renamingAnItemTouchesOnlyItsCategory()
    {
        F f;
        // 交通 also gets an item named 午餐, a same-named item in another category that the rename
        // must leave alone.
        f.addValues(f.home, QStringLiteral("交通"), {QStringLiteral("午餐")});
        f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("a"));
        // Moves the only record so far to 交通, so home ends with one 交通/午餐 record and, after the
        // next add, one 餐饮/午餐 record.
        QVERIFY(f.t.db().execute(QStringLiteral("UPDATE shouzhi SET leibie = '交通'")));
        f.addRecord(f.home, QDate(2024, 3, 2), QStringLiteral("-"), 1, QStringLiteral("b"));
        f.openEntry();
        EntryWindow* w = f.entry();
        F::clickValue(F::listBox(w, F::Categories), QStringLiteral("餐饮"));
        RenameAnswer answer(QStringLiteral("早餐"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // A double click acts as "修改".
        F::doubleClickValue(F::listBox(w, F::Items), QStringLiteral("午餐"));

        QCOMPARE(answer.times(), 1);
        // Only the item under the selected category 餐饮 and the record filed under it change; 交通
        // keeps 午餐 both in its list and in its record.
        QCOMPARE(F::values(F::listBox(w, F::Items)), (QStringList{"早餐", "晚餐"}));
        QCOMPARE(F::field(w, F::Items)->currentText(), QStringLiteral("早餐"));
        QCOMPARE(f.storedList(f.home, QStringLiteral("餐饮")), (QStringList{"早餐", "晚餐"}));
        QCOMPARE(f.storedList(f.home, QStringLiteral("交通")), (QStringList{"公交", "午餐"}));
        QCOMPARE(recordCategories(f), (QStringList{QStringLiteral("%1:交通/午餐").arg(f.home),
                                                   QStringLiteral("%1:餐饮/早餐").arg(f.home)}));
    }

    // "li si" differs from the old value only in letter case and is still refused as existing. "
    // 现金 " trims to the old value, so nothing is asked. No answer is queued, so the question in
    // "answered No" is not accepted. "BEIZHU" matches the notes key regardless of case, and the
    // message shows it lowercased.
    void renameRefusals_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("newValue");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("letter case only") << int(F::People) << "Li Si"
                                          << "li si" << QStringList{"已存在相同的名称，不能修改"};
        QTest::newRow("another value") << int(F::People) << "Li Si"
                                       << "张三" << QStringList{"已存在相同的名称，不能修改"};
        QTest::newRow("unchanged") << int(F::Methods) << "现金"
                                   << " 现金 " << QStringList();
        QTest::newRow("answered No") << int(F::Notes) << "聚餐"
                                     << "午饭" << QStringList{"真的要把 [聚餐] 修改成 [午饭] 吗？"};
        QTest::newRow("category named like a list") << int(F::Categories) << "交通"
                                                    << "BEIZHU" << QStringList{"类别不能为[beizhu]"};
    }

    void renameRefusals()
    {
        QFETCH(int, list);
        QFETCH(QString, value);
        QFETCH(QString, newValue);
        QFETCH(QStringList, messages);
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        const QStringList before = F::values(F::listBox(w, list));
        // Kept so the refusal can be shown to leave the table under the list's fixed key
        // untouched.
        const QStringList stored = f.storedList(f.home, LookupListInfo::of(list).fixedKey);
        F::clickValue(F::listBox(w, list), value);
        RenameAnswer answer(newValue);
        F::chooseFromMenu(F::listBox(w, list), QStringLiteral("修改"));

        // After each refusal, and after the unaccepted question, the rename dialog stays open with
        // nothing changed.
        QCOMPARE(answer.stayedOpen, QList<bool>{true});
        QCOMPARE(f.prompt.texts(), messages);
        QCOMPARE(F::values(F::listBox(w, list)), before);
        QCOMPARE(F::field(w, list)->currentText(), value);
        QCOMPARE(f.storedList(f.home, LookupListInfo::of(list).fixedKey), stored);
    }

    void deletingTheSelectedValue()
    {
        F f;
        // A second 餐饮 row makes the category appear twice in home's list.
        f.addValues(f.home, QStringLiteral("leibie"), {QStringLiteral("餐饮")});
        f.addRecord(f.home, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("a"));
        f.openEntry();
        EntryWindow* w = f.entry();
        QListWidget* categories = F::listBox(w, F::Categories);
        F::clickValue(categories, QStringLiteral("餐饮"));
        F::clickValue(F::listBox(w, F::Items), QStringLiteral("午餐"));

        // No comes first: the question is asked and nothing is removed.
        f.prompt.queueAnswer(Prompt::Answer::No);
        F::chooseFromMenu(categories, QStringLiteral("删除所选"));
        QCOMPARE(f.prompt.texts(), QStringList{"真的要删除 [餐饮] 吗？"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Warning);
        QCOMPARE(F::values(categories), (QStringList{"餐饮", "交通", "餐饮"}));

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        F::chooseFromMenu(categories, QStringLiteral("删除所选"));
        // Only the clicked row leaves the list widget and the drop-down, so the duplicate 餐饮 stays
        // visible; the field, the items list and the item field are all cleared.
        QCOMPARE(F::values(categories), (QStringList{"交通", "餐饮"}));
        QCOMPARE(F::dropDownValues(F::field(w, F::Categories)), (QStringList{"交通", "餐饮"}));
        QCOMPARE(F::field(w, F::Categories)->currentText(), QString());
        QCOMPARE(F::values(F::listBox(w, F::Items)), QStringList());
        QCOMPARE(F::dropDownValues(F::field(w, F::Items)), QStringList());
        QCOMPARE(F::field(w, F::Items)->currentText(), QString());
        // Every row of the value goes; its items and the records stay.
        QCOMPARE(f.storedList(f.home, QStringLiteral("leibie")), QStringList{"交通"});
        QCOMPARE(f.storedList(f.home, QStringLiteral("餐饮")), (QStringList{"午餐", "晚餐"}));
        QCOMPARE(f.storedList(f.office, QStringLiteral("leibie")), (QStringList{"餐饮", "办公"}));
        QCOMPARE(recordCategories(f), QStringList{QStringLiteral("%1:餐饮/午餐").arg(f.home)});

        // Adding the category again shows its old items.
        F::type(F::field(w, F::Categories), QStringLiteral("餐饮"));
        F::click(w, "addButton3");
        // Clicking 交通 and then 餐饮 makes 餐饮 a newly selected category, which loads its items from
        // the table.
        F::clickValue(categories, QStringLiteral("交通"));
        F::clickValue(categories, QStringLiteral("餐饮"));
        QCOMPARE(F::values(F::listBox(w, F::Items)), (QStringList{"午餐", "晚餐"}));
    }

    void deletingWholeLists()
    {
        F f;
        f.openEntry();
        EntryWindow* w = f.entry();
        // The selected 张三 plays no part: the whole people list of home goes, while office keeps
        // 王五.
        F::clickValue(F::listBox(w, F::People), QStringLiteral("张三"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        F::chooseFromMenu(F::listBox(w, F::People), QStringLiteral("删除全部人员"));
        QCOMPARE(f.prompt.texts(), QStringList{"真的要删除全部人员吗？"});
        QCOMPARE(F::values(F::listBox(w, F::People)), QStringList());
        QCOMPARE(F::dropDownValues(F::field(w, F::People)), QStringList());
        QCOMPARE(F::field(w, F::People)->currentText(), QString());
        QCOMPARE(f.storedList(f.home, QStringLiteral("people")), QStringList());
        QCOMPARE(f.storedList(f.office, QStringLiteral("people")), QStringList{"王五"});

        // An empty list is asked about and left alone.
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        F::chooseFromMenu(F::listBox(w, F::People), QStringLiteral("删除全部人员"));
        // The second question was still shown even though the list was already empty.
        QCOMPARE(f.prompt.texts().size(), 2);

        f.prompt.queueAnswer(Prompt::Answer::No);
        F::chooseFromMenu(F::listBox(w, F::Notes), QStringLiteral("删除全部备注"));
        // Answering No leaves the notes list as it was.
        QCOMPARE(f.prompt.lastText(), QStringLiteral("真的要删除全部备注吗？"));
        QCOMPARE(f.storedList(f.home, QStringLiteral("beizhu")), QStringList{"聚餐"});

        F::clickValue(F::listBox(w, F::Categories), QStringLiteral("交通"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // Deleting every category also empties the items list and the item field, yet the item
        // list stored under 交通 survives.
        F::chooseFromMenu(F::listBox(w, F::Categories), QStringLiteral("删除全部类别"));
        QCOMPARE(F::values(F::listBox(w, F::Categories)), QStringList());
        QCOMPARE(F::values(F::listBox(w, F::Items)), QStringList());
        QCOMPARE(F::field(w, F::Items)->currentText(), QString());
        QCOMPARE(f.storedList(f.home, QStringLiteral("leibie")), QStringList());
        QCOMPARE(f.storedList(f.home, QStringLiteral("交通")), QStringList{"公交"});
    }

    void itemCommandsNeedASelectedCategory()
    {
        F f;
        // Items of a deleted category stay in the table; typing its name shows them.
        f.addValues(f.home, QStringLiteral("水电"), {QStringLiteral("电费")});
        f.openEntry();
        EntryWindow* w = f.entry();
        // Typing the name into the field, without choosing it in the list, is enough to show its
        // items.
        F::type(F::field(w, F::Categories), QStringLiteral("水电"));
        QListWidget* items = F::listBox(w, F::Items);
        QCOMPARE(F::values(items), QStringList{"电费"});
        F::clickValue(items, QStringLiteral("电费"));
        RenameAnswer answer(QStringLiteral("水费"));
        // None of the three commands opens the rename dialog or a prompt, because the category was
        // typed and not chosen in its list.
        for (const char* command : {"修改", "删除所选", "删除全部项目"})
            F::chooseFromMenu(items, QString::fromUtf8(command));
        QCOMPARE(answer.times(), 0);
        QVERIFY(f.prompt.shown().isEmpty());
        QCOMPARE(f.storedList(f.home, QStringLiteral("水电")), QStringList{"电费"});
    }

    void editWindowHasTheShortMenu()
    {
        F f;
        f.addRecord(f.office, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("a"));
        // The one office record is opened by double click, so the edit window shows that book's
        // lists.
        f.logIn(QStringLiteral("公司"));
        f.doubleClickRecord(0);
        QTRY_VERIFY(f.edit()->isVisible());
        RecordEditWindow* w = f.edit();
        QListWidget* people = F::listBox(w, F::People);
        // The edit window offers only two entries, with "删除" taking the place of the delete and
        // copy entries.
        QCOMPARE(F::chooseFromMenu(people, QString()), (QStringList{"修改", "删除"}));
        F::clickValue(people, QStringLiteral("王五"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        F::chooseFromMenu(people, QStringLiteral("删除"));
        // The question uses the same wording as the entry window's delete of the selected value.
        QCOMPARE(f.prompt.texts(), QStringList{"真的要删除 [王五] 吗？"});
        QCOMPARE(F::values(people), QStringList());
        QCOMPARE(f.storedList(f.office, QStringLiteral("people")), QStringList());

        F::clickValue(F::listBox(w, F::Methods), QStringLiteral("支票"));
        RenameAnswer answer(QStringLiteral("转帐"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        F::chooseFromMenu(F::listBox(w, F::Methods), QStringLiteral("修改"));
        // 支票 was office's only method, since afterwards only 转帐 is stored under fangshi.
        QCOMPARE(f.storedList(f.office, QStringLiteral("fangshi")), QStringList{"转帐"});
        QCOMPARE(F::field(w, F::Methods)->currentText(), QStringLiteral("转帐"));
    }
};

QTEST_MAIN(LookupListMenuTest)
#include "tst_lookup_list_menu.moc"
