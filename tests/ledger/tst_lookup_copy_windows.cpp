/*
 * Tests the copy and transfer windows opened from the entry window's list boxes. The data is
 * RecordWindowFixture's book 家庭 plus extra lists in 公司 and 旧帐. Each test picks a menu command on a
 * list box, and CopyFixture::run answers the modal window that opens, runs the test's steps inside
 * it, then closes it if still open. The test then checks the prompts shown, the rows in tables
 * leibie and shouzhi, and the entry window's boxes, fields and selections. Questions are answered
 * in order from answers queued on f.prompt beforehand.
 */
#include "RecordWindowFixture.h"
#include "ledger/BookCopyWindow.h"
#include "ledger/CategoryCopyWindow.h"
#include "ledger/CategoryTransferWindow.h"
#include "ledger/ItemCopyWindow.h"
#include "ledger/ItemTransferWindow.h"
#include "ledger/SimpleListCopyWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>

using F = RecordWindowFixture;

namespace {

// The entry window on 家庭 with 公司 and 旧帐 to copy from, and 别人的, which admin may not see.
class CopyFixture : public RecordWindowFixture
{
public:
    CopyFixture()
    {
        // 旧帐 is added through the fixture, so admin may use it. 别人的 is added for [bob] only, so no
        // source-book list may offer it.
        old = addBook(QStringLiteral("旧帐"));
        t.addBook(QStringLiteral("别人的"), QStringLiteral("[bob]"));
        // 公司's values mix three kinds: ones 家庭 already has (li si differs from 家庭's Li Si only in
        // case), ones 家庭 lacks, and ones holding quotes or a percent sign.
        addValues(office, QStringLiteral("people"), {QStringLiteral("li si"), QStringLiteral("O'Hara")});
        addValues(office, QStringLiteral("fangshi"), {QStringLiteral("现金"), QStringLiteral("微信")});
        addValues(office, QStringLiteral("beizhu"), {QStringLiteral("聚餐"), QStringLiteral("出差 'A'")});
        addValues(office, QStringLiteral("leibie"), {QStringLiteral("Travel's"), QStringLiteral("会议")});
        addValues(office, QStringLiteral("办公"), {QStringLiteral("纸 50%")});
        addValues(office, QStringLiteral("Travel's"), {QStringLiteral("机票")});
        // 餐饮 exists in 家庭 too, so the item window can show which of 公司's 餐饮 items it leaves out.
        addValues(office, QStringLiteral("餐饮"), {QStringLiteral("早餐"), QStringLiteral("夜宵 'x'")});
        addValues(old, QStringLiteral("people"), {QStringLiteral("老李")});
    }

    // Runs the menu command on the entry window's list box; the action then acts in the window
    // it opens, which is closed afterwards if still open. The number of times it opened.
    template <typename Window>
    int run(int list, const QString& command, const std::function<void(Window*)>& action)
    {
        // The handler runs while the modal window is open. Rejecting the window when the steps
        // left it open ends its modal loop, so chooseFromMenu can return.
        ModalAnswer<Window> answer([&action](Window* w) {
            action(w);
            if (w->isVisible())
                w->reject();
        });
        // answer counts how often a Window opened during this one menu command.
        F::chooseFromMenu(F::listBox(entry(), list), command);
        return answer.times();
    }

    // The rows of table leibie of the book added after the row with id since, as "key/value".
    QStringList rowsSince(int book, qint64 since)
    {
        // since comes from lastRow before the action, so only rows the action added are listed, in
        // insertion order.
        return t.column(QStringLiteral("SELECT level1 || '/' || level2 FROM leibie"
                                       " WHERE zhangtao = ? AND id > ? ORDER BY id"),
                        {book, since});
    }
    qint64 lastRow() { return t.db().scalar(QStringLiteral("SELECT max(id) FROM leibie")).toLongLong(); }
    // Every row of table leibie as "id:book:key/value".
    QStringList allRows()
    {
        return t.column(QStringLiteral(
            "SELECT id || ':' || zhangtao || ':' || level1 || '/' || level2 FROM leibie ORDER BY id"));
    }
    // Every record as "book:category/item".
    QStringList records()
    {
        QStringList rows;
        // Fields 9, 2 and 3 of a stored record are its book, category and item, which gives the
        // book:category/item form.
        for (const QString& row : storedRecords()) {
            const QStringList fields = row.split(QLatin1Char('|'));
            rows.append(fields.at(9) + QLatin1Char(':') + fields.at(2) + QLatin1Char('/') + fields.at(3));
        }
        return rows;
    }
    void addCategoryRecord(int book, const QString& category, const QString& item, const QString& note)
    {
        // The record is found again by its note, so each call in one test needs a different note.
        // A repeated note would rewrite earlier records as well.
        addRecord(book, QDate(2024, 3, 1), QStringLiteral("-"), 1, note);
        QVERIFY(t.db().execute(QStringLiteral("UPDATE shouzhi SET leibie = ?, xiang = ? WHERE beizhu = ?"),
                               {category, item, note}));
    }

    // The id of book 旧帐, set in the constructor.
    int old = 0;
};

QComboBox* sourceBook(QWidget* w)
{
    return F::child<QComboBox>(w, QStringLiteral("sourceBook"));
}

QListWidget* box(QWidget* w, const char* name)
{
    return F::child<QListWidget>(w, QString::fromLatin1(name));
}

// Values are returned in list order, not in the order they were selected.
QStringList selectedValues(QListWidget* list)
{
    QStringList values;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            values.append(list->item(row)->text());
    }
    return values;
}

QString buttonText(QWidget* w, const char* name)
{
    return F::child<QAbstractButton>(w, QString::fromLatin1(name))->text();
}

QStringList labels(QWidget* w)
{
    QStringList texts;
    for (QLabel* label : w->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// A click on the box itself, at the left end of the check box.
void toggle(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Saves a picture of the window when FENWYX_COPY_SNAPSHOTS names a folder.
void snapshot(QWidget* w, const QString& file)
{
    // Without the variable, or with it empty, nothing is saved, so normal runs write no files.
    const QString folder = qEnvironmentVariable("FENWYX_COPY_SNAPSHOTS");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(file));
}

} // namespace

class LookupCopyWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    // QLocale::setDefault affects locales created afterwards, so every window the tests make sees
    // Chinese (China).
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void simpleListsOfferTheirMissingValues_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("offered");

        // Each row gives five things: the list box, its menu command, the window title and group
        // box title expected, and the values 公司 offers that 家庭 lacks, in 公司's order.
        QTest::newRow("people") << int(F::People) << "拷贝其它帐套的人员"
                                << "拷贝人员"
                                << "人员" << QStringList{"王五", "O'Hara"};
        QTest::newRow("methods") << int(F::Methods) << "拷贝其它帐套的支付方式"
                                 << "拷贝收支方式"
                                 << "收支方式" << QStringList{"支票", "微信"};
        QTest::newRow("notes") << int(F::Notes) << "拷贝其它帐套的备注"
                               << "拷贝备注"
                               << "备注" << QStringList{"出差 'A'"};
    }

    void simpleListsOfferTheirMissingValues()
    {
        QFETCH(int, list);
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, group);
        QFETCH(QStringList, offered);
        CopyFixture f;
        f.openEntry();
        // The window is made once; each opening starts afresh, whichever list it served before.
        QCOMPARE(f.run<SimpleListCopyWindow>(
                     F::Methods, QStringLiteral("拷贝其它帐套的支付方式"),
                     [](SimpleListCopyWindow* w) { F::choose(sourceBook(w), QStringLiteral("公司")); }),
                 1);
        // The run above left the window having served Methods with 公司 chosen. This run checks that
        // nothing of that remains: no book is chosen and no values are shown.
        QStringList shown;
        const int times = f.run<SimpleListCopyWindow>(list, command, [&](SimpleListCopyWindow* w) {
            QCOMPARE(w->windowTitle(), title);
            QCOMPARE(w->findChild<QGroupBox*>()->title(), group);
            QCOMPARE(buttonText(w, "copyAllButton"), QStringLiteral("拷贝全部"));
            QCOMPARE(buttonText(w, "copySelectedButton"), QStringLiteral("拷贝所选"));
            // Index -1 means no book is chosen yet, which is why the values box starts empty.
            QCOMPARE(sourceBook(w)->currentIndex(), -1);
            QVERIFY(!sourceBook(w)->isEditable());
            QCOMPARE(F::values(box(w, "values")), QStringList());
            // Neither the entry window's own book nor one admin may not see.
            QCOMPARE(F::dropDown(sourceBook(w)), (QStringList{"公司", "旧帐"}));
            F::choose(sourceBook(w), QStringLiteral("公司"));
            shown = F::values(box(w, "values"));
            if (list == F::People)
                snapshot(w, QStringLiteral("copy-people.png"));
            // Choosing 旧帐 replaces the box's values. Only the people list exists in 旧帐, so 老李 is
            // added to shown only for that row.
            F::choose(sourceBook(w), QStringLiteral("旧帐"));
            shown += F::values(box(w, "values"));
        });
        // The window opens once for this run, however many books are chosen in it.
        QCOMPARE(times, 1);
        // "li si" is left out: the entry window lists "Li Si".
        QCOMPARE(shown, offered + (list == F::People ? QStringList{"老李"} : QStringList()));
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void copyingSelectedPeopleChangesTheEntryListsInPlace()
    {
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        QListWidget* people = F::listBox(e, F::People);
        // 张三 is selected first so the end can check that copying leaves the entry window's
        // selection and field alone.
        F::clickValue(people, QStringLiteral("张三"));
        QStringList left;
        f.run<SimpleListCopyWindow>(F::People, QStringLiteral("拷贝其它帐套的人员"),
                                    [&](SimpleListCopyWindow* w) {
                                        F::choose(sourceBook(w), QStringLiteral("公司"));
                                        QListWidget* values = box(w, "values");
                                        // Without a selection the button does nothing.
                                        F::click(w, "copySelectedButton");
                                        F::clickValue(values, QStringLiteral("O'Hara"));
                                        // The first click copies O'Hara and removes it from the
                                        // box. The second finds nothing selected and adds nothing,
                                        // so O'Hara is stored once.
                                        F::click(w, "copySelectedButton");
                                        F::click(w, "copySelectedButton");
                                        // A double-click copies the value at once, without the
                                        // button, and removes it from the box, which leaves the
                                        // box empty.
                                        F::doubleClickValue(values, QStringLiteral("王五"));
                                        left = F::values(values);
                                    });
        QCOMPARE(left, QStringList());
        QVERIFY(f.prompt.shown().isEmpty());
        // Copied values are appended to 家庭 in copy order; 公司's list is only read and keeps its
        // three rows.
        QCOMPARE(f.storedList(f.home, QStringLiteral("people")),
                 (QStringList{"张三", "Li Si", "O'Hara", "王五"}));
        QCOMPARE(f.storedList(f.office, QStringLiteral("people")), (QStringList{"王五", "li si", "O'Hara"}));
        QCOMPARE(F::values(people), (QStringList{"张三", "Li Si", "O'Hara", "王五"}));
        QCOMPARE(F::dropDownValues(F::field(e, F::People)), (QStringList{"张三", "Li Si", "O'Hara", "王五"}));
        // The entry window's selection and field stay as they were.
        QCOMPARE(F::selected(people), QStringLiteral("张三"));
        QCOMPARE(F::field(e, F::People)->currentText(), QStringLiteral("张三"));
        QCOMPARE(F::textColor(F::field(e, F::People)), QColor(Qt::black));
    }

    void copyingAllMethodsAsksFirst()
    {
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        QStringList afterNo;
        QStringList afterYes;
        // No answers the first question and Yes the second. The click with no book chosen must not
        // use up an answer.
        f.prompt.queueAnswer(Prompt::Answer::No);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.run<SimpleListCopyWindow>(F::Methods, QStringLiteral("拷贝其它帐套的支付方式"),
                                    [&](SimpleListCopyWindow* w) {
                                        // Nothing to copy, nothing asked.
                                        F::click(w, "copyAllButton");
                                        F::choose(sourceBook(w), QStringLiteral("公司"));
                                        // Answered No: both values stay offered and nothing is
                                        // stored.
                                        F::click(w, "copyAllButton");
                                        afterNo = F::values(box(w, "values"));
                                        // Answered Yes: both values are appended after 家庭's 现金 and
                                        // 银行卡, and the box empties.
                                        F::click(w, "copyAllButton");
                                        afterYes = F::values(box(w, "values"));
                                    });
        // Only two questions were asked, one for each click made after the book was chosen.
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要拷贝全部收支方式吗？", "真的要拷贝全部收支方式吗？"}));
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Warning);
        QCOMPARE(afterNo, (QStringList{"支票", "微信"}));
        QCOMPARE(afterYes, QStringList());
        QCOMPARE(f.storedList(f.home, QStringLiteral("fangshi")),
                 (QStringList{"现金", "银行卡", "支票", "微信"}));
        QCOMPARE(F::values(F::listBox(e, F::Methods)), (QStringList{"现金", "银行卡", "支票", "微信"}));
        QCOMPARE(F::dropDownValues(F::field(e, F::Methods)), (QStringList{"现金", "银行卡", "支票", "微信"}));
    }

    void categoryWindowShowsItemsOfTheClickedCategory()
    {
        CopyFixture f;
        f.openEntry();
        QStringList categories;
        QStringList items;
        QStringList selected;
        QStringList withoutItems;
        QStringList reloaded;
        f.run<CategoryCopyWindow>(F::Categories, QStringLiteral("拷贝其它帐套的类别/项目"),
                                  [&](CategoryCopyWindow* w) {
                                      QCOMPARE(w->windowTitle(), QStringLiteral("拷贝类别/项目"));
                                      QStringList groups;
                                      for (QGroupBox* group : w->findChildren<QGroupBox*>())
                                          groups.append(group->title());
                                      QCOMPARE(groups, (QStringList{"类别", "项目"}));
                                      // Found by object name; its caption is checked next.
                                      auto* without = F::child<QCheckBox>(w, QStringLiteral("withoutItems"));
                                      QCOMPARE(without->text(), QStringLiteral("不拷贝项目"));
                                      QCOMPARE(F::dropDown(sourceBook(w)), (QStringList{"公司", "旧帐"}));
                                      F::choose(sourceBook(w), QStringLiteral("公司"));
                                      categories = F::values(box(w, "categories"));
                                      // Clicking a category fills the items box with that
                                      // category's items, all of them selected.
                                      F::clickValue(box(w, "categories"), QStringLiteral("办公"));
                                      items = F::values(box(w, "items"));
                                      selected = selectedValues(box(w, "items"));
                                      snapshot(w, QStringLiteral("copy-categories.png"));
                                      // Checking 不拷贝项目 empties the items box.
                                      toggle(without);
                                      withoutItems = F::values(box(w, "items"));
                                      // Clicking while "不拷贝项目" is checked shows nothing.
                                      F::clickValue(box(w, "categories"), QStringLiteral("Travel's"));
                                      withoutItems += F::values(box(w, "items"));
                                      // Unchecking reloads the items of the last clicked category,
                                      // Travel's, all selected, even though they were not shown
                                      // when it was clicked.
                                      toggle(without);
                                      reloaded = selectedValues(box(w, "items"));
                                  });
        // 餐饮 is left out: the entry window lists it.
        QCOMPARE(categories, (QStringList{"办公", "Travel's", "会议"}));
        QCOMPARE(items, (QStringList{"文具", "纸 50%"}));
        QCOMPARE(selected, items);
        QCOMPARE(withoutItems, QStringList());
        QCOMPARE(reloaded, QStringList{"机票"});
    }

    void copyingOneCategoryWithTheChosenItems()
    {
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        // Selecting 餐饮 in the entry window first lets the end check that its items box still shows
        // 餐饮's items.
        F::clickValue(F::listBox(e, F::Categories), QStringLiteral("餐饮"));
        // This is the highest leibie id before the copy, so rowsSince later lists only the rows
        // the copy added.
        const qint64 since = f.lastRow();
        QStringList leftCategories;
        QStringList leftItems;
        QStringList nextItems;
        // The button's question is answered No and the double-click's Yes.
        f.prompt.queueAnswer(Prompt::Answer::No);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.run<CategoryCopyWindow>(F::Categories, QStringLiteral("拷贝其它帐套的类别/项目"),
                                  [&](CategoryCopyWindow* w) {
                                      F::choose(sourceBook(w), QStringLiteral("公司"));
                                      QListWidget* categories = box(w, "categories");
                                      F::clickValue(categories, QStringLiteral("办公"));
                                      // Items start all selected, so this click deselects 文具 and
                                      // leaves only 纸 50% to copy.
                                      F::clickValue(box(w, "items"), QStringLiteral("文具"));
                                      // The button asks first; answered No, nothing is stored and
                                      // 办公 stays listed.
                                      F::click(w, "copySelectedButton");
                                      // The double-click asks again, is answered Yes, and copies
                                      // 办公 with the items still selected.
                                      F::doubleClickValue(categories, QStringLiteral("办公"));
                                      leftCategories = F::values(categories);
                                      leftItems = F::values(box(w, "items"));
                                      // The category that took the copied one's row shows its own items when
                                      // clicked.
                                      F::clickValue(categories, QStringLiteral("Travel's"));
                                      nextItems = F::values(box(w, "items"));
                                  });
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要拷贝 [办公] 吗？连同所选的项目",
                                                "真的要拷贝 [办公] 吗？连同所选的项目"}));
        // The item row is written before the leibie row; 文具, deselected, is not copied.
        QCOMPARE(f.rowsSince(f.home, since), (QStringList{"办公/纸 50%", "leibie/办公"}));
        // The copied category leaves the box, and the items box, which showed its items, is
        // cleared.
        QCOMPARE(leftCategories, (QStringList{"Travel's", "会议"}));
        QCOMPARE(leftItems, QStringList());
        QCOMPARE(nextItems, QStringList{"机票"});
        QCOMPARE(F::values(F::listBox(e, F::Categories)), (QStringList{"餐饮", "交通", "办公"}));
        QCOMPARE(F::dropDownValues(F::field(e, F::Categories)), (QStringList{"餐饮", "交通", "办公"}));
        // The entry window still shows the items of its selected category.
        QCOMPARE(F::selected(F::listBox(e, F::Categories)), QStringLiteral("餐饮"));
        QCOMPARE(F::values(F::listBox(e, F::Items)), (QStringList{"午餐", "晚餐"}));
    }

    void copyingOneCategoryWithoutItems()
    {
        CopyFixture f;
        f.openEntry();
        const qint64 since = f.lastRow();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.run<CategoryCopyWindow>(F::Categories, QStringLiteral("拷贝其它帐套的类别/项目"),
                                  [&](CategoryCopyWindow* w) {
                                      F::choose(sourceBook(w), QStringLiteral("公司"));
                                      F::clickValue(box(w, "categories"), QStringLiteral("Travel's"));
                                      toggle(F::child<QCheckBox>(w, QStringLiteral("withoutItems")));
                                      F::click(w, "copySelectedButton");
                                  });
        QCOMPARE(f.prompt.texts(), QStringList{"真的要拷贝 [Travel's] 吗？不拷贝项目"});
        QCOMPARE(f.rowsSince(f.home, since), QStringList{"leibie/Travel's"});
    }

    void copyingAllCategories_data()
    {
        QTest::addColumn<bool>("withoutItems");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("added");

        // Every item of each category, whatever was selected.
        QTest::newRow("with items") << false << "真的要拷贝全部类别吗？连同项目"
                                    << QStringList{"办公/文具",   "办公/纸 50%",     "Travel's/机票",
                                                   "leibie/办公", "leibie/Travel's", "leibie/会议"};
        QTest::newRow("without items") << true << "真的要拷贝全部类别吗？不拷贝项目"
                                       << QStringList{"leibie/办公", "leibie/Travel's", "leibie/会议"};
    }

    void copyingAllCategories()
    {
        QFETCH(bool, withoutItems);
        QFETCH(QString, question);
        QFETCH(QStringList, added);
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        const qint64 since = f.lastRow();
        QStringList left;
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.run<CategoryCopyWindow>(F::Categories, QStringLiteral("拷贝其它帐套的类别/项目"),
                                  [&](CategoryCopyWindow* w) {
                                      F::choose(sourceBook(w), QStringLiteral("公司"));
                                      // 办公's items start selected.
                                      F::clickValue(box(w, "categories"), QStringLiteral("办公"));
                                      // Deselecting 纸 50% shows that copy-all ignores the
                                      // selection: the with-items row still expects 纸 50% to be
                                      // copied.
                                      F::clickValue(box(w, "items"), QStringLiteral("纸 50%"));
                                      if (withoutItems)
                                          toggle(F::child<QCheckBox>(w, QStringLiteral("withoutItems")));
                                      // Copy-all asks one question, answered Yes, and empties both
                                      // boxes.
                                      F::click(w, "copyAllButton");
                                      left = F::values(box(w, "categories")) + F::values(box(w, "items"));
                                  });
        QCOMPARE(f.prompt.texts(), QStringList{question});
        QCOMPARE(f.rowsSince(f.home, since), added);
        QCOMPARE(left, QStringList());
        // The copied categories are appended after 家庭's 餐饮 and 交通, both in the box and in the
        // field's drop-down.
        QCOMPARE(F::values(F::listBox(e, F::Categories)),
                 (QStringList{"餐饮", "交通", "办公", "Travel's", "会议"}));
        QCOMPARE(F::dropDownValues(F::field(e, F::Categories)),
                 (QStringList{"餐饮", "交通", "办公", "Travel's", "会议"}));
    }

    void copyingItemsIntoTheSelectedCategory()
    {
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        // The copied items go into the entry window's selected category, 餐饮, and its selection of
        // 晚餐 must survive the reload of its lists.
        F::clickValue(F::listBox(e, F::Categories), QStringLiteral("餐饮"));
        F::clickValue(F::listBox(e, F::Items), QStringLiteral("晚餐"));
        QStringList sourceCategories;
        QStringList offered;
        QStringList left;
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.run<ItemCopyWindow>(F::Items, QStringLiteral("拷贝其它帐套的项目"), [&](ItemCopyWindow* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("拷贝项目"));
            QCOMPARE(w->findChild<QGroupBox*>()->title(), QStringLiteral("项目"));
            QCOMPARE(buttonText(w, "copyAllButton"), QStringLiteral("添加全部"));
            QCOMPARE(buttonText(w, "copySelectedButton"), QStringLiteral("添加所选"));
            auto* category = F::child<QComboBox>(w, QStringLiteral("sourceCategory"));
            // The category box stays empty until a book is chosen. It then lists 公司's categories
            // with none chosen.
            QCOMPARE(category->count(), 0);
            F::choose(sourceBook(w), QStringLiteral("公司"));
            sourceCategories = F::dropDown(category);
            QCOMPARE(category->currentIndex(), -1);
            // Switching categories replaces the offered values with those of the last category
            // chosen.
            F::choose(category, QStringLiteral("办公"));
            F::choose(category, QStringLiteral("餐饮"));
            offered = F::values(box(w, "values"));
            snapshot(w, QStringLiteral("copy-items.png"));
            // Copying a selection asks nothing; only copy-all's question appears in the prompt
            // texts.
            F::clickValue(box(w, "values"), QStringLiteral("夜宵 'x'"));
            F::click(w, "copySelectedButton");
            // 办公's items are added to 家庭's 餐饮, not to a 办公 list, so 家庭 still has no 办公 items.
            F::choose(category, QStringLiteral("办公"));
            F::click(w, "copyAllButton");
            left = F::values(box(w, "values"));
        });
        // Unlike the category window, this box offers 餐饮 although 家庭 already has it.
        QCOMPARE(sourceCategories, (QStringList{"餐饮", "办公", "Travel's", "会议"}));
        // 午餐 is left out: the entry window lists it under 餐饮.
        QCOMPARE(offered, (QStringList{"早餐", "夜宵 'x'"}));
        QCOMPARE(left, QStringList());
        QCOMPARE(f.prompt.texts(), QStringList{"真的要拷贝全部项目吗？"});
        // The items appear in the order they were added: 家庭's 午餐 and 晚餐, then 夜宵 'x', then 办公's 文具
        // and 纸 50%. 早餐 was offered but never selected.
        const QStringList items{"午餐", "晚餐", "夜宵 'x'", "文具", "纸 50%"};
        QCOMPARE(f.storedList(f.home, QStringLiteral("餐饮")), items);
        QCOMPARE(f.storedList(f.home, QStringLiteral("办公")), QStringList());
        QCOMPARE(F::values(F::listBox(e, F::Items)), items);
        QCOMPARE(F::dropDownValues(F::field(e, F::Items)), items);
        QCOMPARE(F::selected(F::listBox(e, F::Items)), QStringLiteral("晚餐"));
        QCOMPARE(F::field(e, F::Items)->currentText(), QStringLiteral("晚餐"));
    }

    void commandsThatNeedASelection_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");

        // Each row has a command whose window needs a selection, the category to select first
        // (none for the first two), and the error expected when the selection is missing.
        QTest::newRow("items copy without a category")
            << int(F::Items) << "拷贝其它帐套的项目" << QString() << "请先选择所属的类别";
        QTest::newRow("category transfer without a category")
            << int(F::Categories) << "转移到..." << QString() << "请先选择需要转移的类别";
        QTest::newRow("item transfer without an item") << int(F::Items) << "转移到..."
                                                       << "餐饮"
                                                       << "请先选择需要转移的项目";
    }

    void commandsThatNeedASelection()
    {
        QFETCH(int, list);
        QFETCH(QString, command);
        QFETCH(QString, category);
        QFETCH(QString, message);
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        if (!category.isEmpty())
            F::clickValue(F::listBox(e, F::Categories), category);
        // Counts any dialog that opens and rejects it; none must open when the selection is
        // missing.
        ModalAnswer<QDialog> opened([](QDialog* w) { w->reject(); });
        F::chooseFromMenu(F::listBox(e, list), command);
        QCOMPARE(opened.times(), 0);
        QCOMPARE(f.prompt.texts(), QStringList{message});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
    }

    void copyingAWholeBook()
    {
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        // Typing 张三 and selecting 餐饮 lets the end check that a successful copy empties the field
        // and the items box.
        F::type(F::field(e, F::People), QStringLiteral("张三"));
        F::clickValue(F::listBox(e, F::Categories), QStringLiteral("餐饮"));
        const QStringList officeRows = f.storedList(f.office, QStringLiteral("people"));
        f.prompt.queueAnswer(Prompt::Answer::No);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        const int times = f.run<BookCopyWindow>(
            F::People, QStringLiteral("[所有字段]拷贝其它帐套的..."), [&](BookCopyWindow* w) {
                QCOMPARE(w->windowTitle(), QStringLiteral("拷贝其他帐套的..."));
                QCOMPARE(buttonText(w, "copyButton"), QStringLiteral("拷贝"));
                // The window has a single label, naming the five lists a book copy covers.
                QCOMPARE(labels(w), QStringList{"[人员][收支方式][类别][项目][备注]"});
                QCOMPARE(sourceBook(w)->currentIndex(), -1);
                QCOMPARE(F::dropDown(sourceBook(w)), (QStringList{"公司", "旧帐"}));
                F::choose(sourceBook(w), QStringLiteral("公司"));
                snapshot(w, QStringLiteral("copy-book.png"));
                // The first question is answered No, so 家庭's people are still only 张三 and Li Si.
                F::click(w, "copyButton");
                QCOMPARE(f.storedList(f.home, QStringLiteral("people")), (QStringList{"张三", "Li Si"}));
                // The second is answered Yes: the copy runs and the success message follows.
                F::click(w, "copyButton");
                // The window stays open for another copy.
                QVERIFY(w->isVisible());
            });
        QCOMPARE(times, 1);
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要拷贝帐套 [公司] 的全部字段内容吗？",
                                                "真的要拷贝帐套 [公司] 的全部字段内容吗？", "拷贝成功"}));
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Information);
        // Each value once: "li si" and 餐饮/午餐 were there already.
        QCOMPARE(f.storedList(f.home, QStringLiteral("people")),
                 (QStringList{"张三", "Li Si", "王五", "O'Hara"}));
        QCOMPARE(f.storedList(f.home, QStringLiteral("leibie")),
                 (QStringList{"餐饮", "交通", "办公", "Travel's", "会议"}));
        QCOMPARE(f.storedList(f.home, QStringLiteral("餐饮")),
                 (QStringList{"午餐", "晚餐", "早餐", "夜宵 'x'"}));
        // 办公 was not a 家庭 list before, so it receives both of 公司's items.
        QCOMPARE(f.storedList(f.home, QStringLiteral("办公")), (QStringList{"文具", "纸 50%"}));
        QCOMPARE(f.storedList(f.home, QStringLiteral("beizhu")), (QStringList{"聚餐", "出差 'A'"}));
        // 公司 is only read, so its own rows stay as they were.
        QCOMPARE(f.storedList(f.office, QStringLiteral("people")), officeRows);
        // The entry window's lists are loaded anew and its fields emptied.
        QCOMPARE(F::values(F::listBox(e, F::People)), (QStringList{"张三", "Li Si", "王五", "O'Hara"}));
        QCOMPARE(F::values(F::listBox(e, F::Categories)),
                 (QStringList{"餐饮", "交通", "办公", "Travel's", "会议"}));
        QCOMPARE(F::values(F::listBox(e, F::Items)), QStringList());
        QCOMPARE(F::dropDownValues(F::field(e, F::Notes)), (QStringList{"聚餐", "出差 'A'"}));
        QCOMPARE(F::field(e, F::People)->currentText(), QString());
    }

    void copyingAWholeBookWithNoBookChosen()
    {
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        // 新的 is typed into the notes field but never stored.
        F::type(F::field(e, F::Notes), QStringLiteral("新的"));
        const QStringList rows = f.allRows();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // With no book chosen, the question shows empty brackets. Once answered Yes, the copy
        // still reports success and empties the notes field.
        f.run<BookCopyWindow>(F::Notes, QStringLiteral("[所有字段]拷贝其它帐套的..."),
                              [](BookCopyWindow* w) { F::click(w, "copyButton"); });
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要拷贝帐套 [] 的全部字段内容吗？", "拷贝成功"}));
        // No leibie row was added or removed, since there was no source and no duplicate to
        // delete.
        QCOMPARE(f.allRows(), rows);
        QCOMPARE(F::field(e, F::Notes)->currentText(), QString());
    }

    void transferringACategory()
    {
        CopyFixture f;
        // Notes a to d keep each record apart for addCategoryRecord. d lies in 公司, which a
        // transfer in 家庭 must leave alone.
        f.addCategoryRecord(f.home, QStringLiteral("交通"), QStringLiteral("公交"), QStringLiteral("a"));
        f.addCategoryRecord(f.home, QStringLiteral("交通"), QStringLiteral("午餐"), QStringLiteral("b"));
        f.addCategoryRecord(f.home, QStringLiteral("餐饮"), QStringLiteral("晚餐"), QStringLiteral("c"));
        f.addCategoryRecord(f.office, QStringLiteral("交通"), QStringLiteral("公交"), QStringLiteral("d"));
        f.openEntry();
        EntryWindow* e = f.entry();
        F::clickValue(F::listBox(e, F::Categories), QStringLiteral("交通"));
        F::clickValue(F::listBox(e, F::Items), QStringLiteral("公交"));
        QList<bool> openAfter;
        f.prompt.queueAnswer(Prompt::Answer::No);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        const int times = f.run<CategoryTransferWindow>(
            F::Categories, QStringLiteral("转移到..."), [&](CategoryTransferWindow* w) {
                QCOMPARE(w->windowTitle(), QStringLiteral("转移"));
                QCOMPARE(labels(w), (QStringList{"把类别", "转移到", "下的所有项目"}));
                // The category to move is shown read-only. The target combo starts at that same
                // category and offers only 家庭's categories.
                QLineEdit* value = F::lineEdit(w, "transferValue");
                QCOMPARE(value->text(), QStringLiteral("交通"));
                QVERIFY(value->isReadOnly());
                auto* target = F::child<QComboBox>(w, QStringLiteral("target"));
                QVERIFY(!target->isEditable());
                QCOMPARE(target->currentText(), QStringLiteral("交通"));
                QCOMPARE(F::dropDown(target), (QStringList{"餐饮", "交通"}));
                F::choose(target, QStringLiteral("餐饮"));
                snapshot(w, QStringLiteral("transfer-category.png"));
                // The first click is declined and the window stays open. The second is accepted,
                // the transfer runs and the window closes, giving openAfter true then false.
                F::click(w, "transferButton");
                openAfter.append(w->isVisible());
                F::click(w, "transferButton");
                openAfter.append(w->isVisible());
            });
        QCOMPARE(times, 1);
        QCOMPARE(openAfter, (QList<bool>{true, false}));
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要进行转移吗？", "真的要进行转移吗？"}));
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Warning);
        // 公交, which 餐饮 lacked, becomes its item; the records follow, also of items no list had.
        QCOMPARE(f.storedList(f.home, QStringLiteral("餐饮")), (QStringList{"午餐", "晚餐", "公交"}));
        QCOMPARE(f.storedList(f.home, QStringLiteral("交通")), QStringList());
        QCOMPARE(f.storedList(f.home, QStringLiteral("leibie")), (QStringList{"餐饮", "交通"}));
        QCOMPARE(f.records(), (QStringList{QStringLiteral("%1:餐饮/公交").arg(f.home),
                                           QStringLiteral("%1:餐饮/午餐").arg(f.home),
                                           QStringLiteral("%1:餐饮/晚餐").arg(f.home),
                                           QStringLiteral("%1:交通/公交").arg(f.office)}));
        // The categories are unchanged, but the items box and field are emptied, although 公交 was
        // selected before.
        QCOMPARE(F::values(F::listBox(e, F::Categories)), (QStringList{"餐饮", "交通"}));
        QCOMPARE(F::values(F::listBox(e, F::Items)), QStringList());
        QCOMPARE(F::dropDownValues(F::field(e, F::Items)), QStringList());
        QCOMPARE(F::field(e, F::Items)->currentText(), QString());
    }

    void transferringAnItemIntoACategoryThatHasIt()
    {
        CopyFixture f;
        // 交通 gets its own 午餐, so moving 餐饮's 午餐 there leaves a duplicate for the de-duplication to
        // remove.
        f.addValues(f.home, QStringLiteral("交通"), {QStringLiteral("午餐")});
        f.addCategoryRecord(f.home, QStringLiteral("餐饮"), QStringLiteral("午餐"), QStringLiteral("a"));
        f.addCategoryRecord(f.home, QStringLiteral("交通"), QStringLiteral("午餐"), QStringLiteral("b"));
        f.addCategoryRecord(f.home, QStringLiteral("餐饮"), QStringLiteral("晚餐"), QStringLiteral("c"));
        f.addCategoryRecord(f.office, QStringLiteral("餐饮"), QStringLiteral("午餐"), QStringLiteral("d"));
        f.openEntry();
        EntryWindow* e = f.entry();
        F::clickValue(F::listBox(e, F::Categories), QStringLiteral("餐饮"));
        F::clickValue(F::listBox(e, F::Items), QStringLiteral("午餐"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.run<ItemTransferWindow>(F::Items, QStringLiteral("转移到..."), [&](ItemTransferWindow* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("转移"));
            QCOMPARE(labels(w), (QStringList{"把项目", "转移到"}));
            QCOMPARE(F::lineEdit(w, "transferValue")->text(), QStringLiteral("午餐"));
            auto* target = F::child<QComboBox>(w, QStringLiteral("target"));
            QCOMPARE(target->currentText(), QStringLiteral("餐饮"));
            F::choose(target, QStringLiteral("交通"));
            snapshot(w, QStringLiteral("transfer-item.png"));
            F::click(w, "transferButton");
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(f.prompt.texts(), QStringList{"真的要进行转移吗？"});
        QCOMPARE(f.storedList(f.home, QStringLiteral("餐饮")), QStringList{"晚餐"});
        QStringList transport = f.storedList(f.home, QStringLiteral("交通"));
        // Sorted, so the check does not depend on which of the two 午餐 rows is kept.
        transport.sort();
        QCOMPARE(transport, (QStringList{"公交", "午餐"}));
        // Record a now reads 交通/午餐. b already did, c has another item, and d is in 公司.
        QCOMPARE(f.records(), (QStringList{QStringLiteral("%1:交通/午餐").arg(f.home),
                                           QStringLiteral("%1:交通/午餐").arg(f.home),
                                           QStringLiteral("%1:餐饮/晚餐").arg(f.home),
                                           QStringLiteral("%1:餐饮/午餐").arg(f.office)}));
        QCOMPARE(F::values(F::listBox(e, F::Items)), QStringList{"晚餐"});
        QCOMPARE(F::dropDownValues(F::field(e, F::Items)), QStringList{"晚餐"});
        // The entry window keeps 餐饮 selected and lists its one remaining item.
        QCOMPARE(F::selected(F::listBox(e, F::Categories)), QStringLiteral("餐饮"));
    }

    void transferringAnItemToItsOwnCategoryChangesNothingShown()
    {
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        F::clickValue(F::listBox(e, F::Categories), QStringLiteral("餐饮"));
        F::clickValue(F::listBox(e, F::Items), QStringLiteral("晚餐"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // The target starts at the item's own category, 餐饮, and is used as it is.
        f.run<ItemTransferWindow>(F::Items, QStringLiteral("转移到..."),
                                  [](ItemTransferWindow* w) { F::click(w, "transferButton"); });
        // Stored list, shown list and field text stay as they were.
        QCOMPARE(f.storedList(f.home, QStringLiteral("餐饮")), (QStringList{"午餐", "晚餐"}));
        QCOMPARE(F::values(F::listBox(e, F::Items)), (QStringList{"午餐", "晚餐"}));
        QCOMPARE(F::field(e, F::Items)->currentText(), QStringLiteral("晚餐"));
    }

    void failedTransferLeavesEverything_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("trigger");

        // In the category row, moving 餐饮 to 交通 must rewrite record a, and the update is refused.
        // In the item row, moving 午餐 into 交通 makes a duplicate whose delete is refused.
        QTest::newRow("category, records refused") << int(F::Categories) << "BEFORE UPDATE ON shouzhi";
        QTest::newRow("item, duplicates refused") << int(F::Items) << "BEFORE DELETE ON leibie";
    }

    void failedTransferLeavesEverything()
    {
        QFETCH(int, list);
        QFETCH(QString, trigger);
        CopyFixture f;
        // Sets up the duplicate 午餐 for the item row and the record for the category row.
        f.addValues(f.home, QStringLiteral("交通"), {QStringLiteral("午餐")});
        f.addCategoryRecord(f.home, QStringLiteral("餐饮"), QStringLiteral("午餐"), QStringLiteral("a"));
        f.openEntry();
        EntryWindow* e = f.entry();
        F::clickValue(F::listBox(e, F::Categories), QStringLiteral("餐饮"));
        F::clickValue(F::listBox(e, F::Items), QStringLiteral("午餐"));
        QVERIFY(f.t.db().execute(
            QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused here'); END")
                .arg(trigger)));
        const QStringList rows = f.allRows();
        const QStringList records = f.records();
        bool stayedOpen = false;
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // One handler serves both rows, since each transfer window is caught as
        // ListTransferWindow. Visibility is read before the window is rejected.
        ModalAnswer<ListTransferWindow> answer([&stayedOpen](ListTransferWindow* w) {
            F::choose(F::child<QComboBox>(w, QStringLiteral("target")), QStringLiteral("交通"));
            F::click(w, "transferButton");
            // After a refusal the window stays open instead of closing as a successful transfer
            // does.
            stayedOpen = w->isVisible();
            w->reject();
        });
        F::chooseFromMenu(F::listBox(e, list), QStringLiteral("转移到..."));
        QCOMPARE(answer.times(), 1);
        QVERIFY(stayedOpen);
        // There are two prompts: the question, then the error, whose text carries the trigger's
        // message.
        QCOMPARE(f.prompt.texts().size(), 2);
        QVERIFY2(f.prompt.lastText().contains(QStringLiteral("refused here")),
                 qPrintable(f.prompt.lastText()));
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Error);
        QCOMPARE(f.allRows(), rows);
        QCOMPARE(f.records(), records);
        // The entry window is not reloaded: its items and selection stay as they were.
        QCOMPARE(F::values(F::listBox(e, F::Items)), (QStringList{"午餐", "晚餐"}));
        QCOMPARE(F::selected(F::listBox(e, F::Items)), QStringLiteral("午餐"));
    }

    void failedBookCopyLeavesEverything()
    {
        CopyFixture f;
        f.openEntry();
        EntryWindow* e = f.entry();
        // Clicking 张三 sets the people field, which a successful book copy would empty.
        F::clickValue(F::listBox(e, F::People), QStringLiteral("张三"));
        // "li si" and 餐饮 come twice, so the de-duplication deletes, which is refused.
        QVERIFY(f.t.db().execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE DELETE ON leibie BEGIN SELECT RAISE(ABORT, 'no'); END")));
        const QStringList rows = f.allRows();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.run<BookCopyWindow>(F::People, QStringLiteral("[所有字段]拷贝其它帐套的..."),
                              [](BookCopyWindow* w) {
                                  F::choose(sourceBook(w), QStringLiteral("公司"));
                                  F::click(w, "copyButton");
                              });
        // The question, then the error from the refused delete.
        QCOMPARE(f.prompt.texts().size(), 2);
        QCOMPARE(f.prompt.shown().constLast().icon, Prompt::Icon::Error);
        QCOMPARE(f.allRows(), rows);
        // Not reloaded: the field keeps the picked value.
        QCOMPARE(F::field(e, F::People)->currentText(), QStringLiteral("张三"));
        QCOMPARE(F::values(F::listBox(e, F::People)), (QStringList{"张三", "Li Si"}));
    }
};

QTEST_MAIN(LookupCopyWindowsTest)
#include "tst_lookup_copy_windows.moc"
