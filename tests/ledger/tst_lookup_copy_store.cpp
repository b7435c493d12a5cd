/*
 * Tests LookupCopyStore against a TestDatabase whose table leibie holds lookup lists as rows of
 * book (zhangtao), key (level1) and value (level2). Category names sit under the key leibie, and
 * each category's items sit under the category's own name. The fixture fills three books through
 * LookupListStore and adds records to shouzhi. LookupCopyStore then appends values, copies
 * categories or a whole book, and transfers categories or items together with their records. The
 * expected orders show copies appended in id order and de-duplication keeping the older row. The
 * failure rows show that a refused statement leaves both tables as they were.
 */
#include "TestDatabase.h"
#include "ledger/store/LookupCopyStore.h"
#include "ledger/store/LookupListStore.h"

#include <QTest>
#include <functional>

namespace {

using Operation = std::function<bool(LookupCopyStore&, int home, int shop)>;

} // namespace

// Registers the std::function type with Qt's meta-type system, which QTest::addColumn and QFETCH
// need for a data column of that type.
Q_DECLARE_METATYPE(Operation)

class LookupCopyStoreTest : public QObject
{
    Q_OBJECT

    // 家庭 and 小店 with lists and records; a third book, 旧帐, has lists only.
    struct Fixture
    {
        // t is declared first because members are initialized in declaration order. The two stores
        // are built from t.db(), and the three books are added only after both stores exist.
        TestDatabase t;
        LookupListStore lists{t.db()};
        LookupCopyStore copies{t.db()};
        // The book ids are assigned in declaration order: 家庭, then 小店, then 旧帐. Only 旧帐 gets no
        // records.
        int home = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        int shop = t.addBook(QStringLiteral("小店"), QStringLiteral("[admin]"));
        int old = t.addBook(QStringLiteral("旧帐"), QStringLiteral("[admin]"));

        // The constructor leaves fifteen list rows: seven in 家庭, seven in 小店 and one in 旧帐. 午餐 is
        // an item of both 家庭 categories, which the transfer tests rely on. 小店's O'Neil's category
        // and its item hold quotes and a percent sign, which must survive every copy and transfer.
        Fixture()
        {
            add(home, QStringLiteral("people"), {QStringLiteral("爸爸")});
            add(home, QStringLiteral("leibie"), {QStringLiteral("餐饮"), QStringLiteral("交通")});
            add(home, QStringLiteral("餐饮"), {QStringLiteral("早餐"), QStringLiteral("午餐")});
            add(home, QStringLiteral("交通"), {QStringLiteral("公交"), QStringLiteral("午餐")});
            add(shop, QStringLiteral("people"), {QStringLiteral("店员"), QStringLiteral("爸爸")});
            add(shop, QStringLiteral("leibie"), {QStringLiteral("进货"), QStringLiteral("O'Neil's")});
            add(shop, QStringLiteral("进货"), {QStringLiteral("水果"), QStringLiteral("蔬菜")});
            add(shop, QStringLiteral("O'Neil's"), {QStringLiteral("50% 'off'")});
            add(old, QStringLiteral("beizhu"), {QStringLiteral("旧")});
            // There are four records: three in 家庭, plus one in 小店 under 餐饮/午餐. That last record
            // shows whether a transfer in 家庭 reaches into another book.
            record(home, QStringLiteral("餐饮"), QStringLiteral("早餐"));
            record(home, QStringLiteral("餐饮"), QStringLiteral("午餐"));
            record(home, QStringLiteral("交通"), QStringLiteral("午餐"));
            record(shop, QStringLiteral("餐饮"), QStringLiteral("午餐"));
        }

        void add(int book, const QString& key, const QStringList& values)
        {
            // Each value becomes its own row, so row ids follow the order of the list given.
            for (const QString& value : values)
                QVERIFY(lists.add(key, value, book));
        }
        void record(int book, const QString& category, const QString& item)
        {
            // Only the category (leibie), item (xiang) and book are bound; the other columns are
            // fixed, since the tests only read these three back.
            QVERIFY(t.db().execute(
                QStringLiteral("INSERT INTO shouzhi(szflag, datee, people, leibie, xiang, jine, shuliang, "
                               "zhangtao, zjia) VALUES ('-', '2024-03-01', '爸爸', ?, ?, 1, 1, ?, 1)"),
                {category, item, book}));
        }
        // Every list row of the book as "key/value", in id order.
        QStringList rows(int book)
        {
            return t.column(
                QStringLiteral("SELECT level1 || '/' || level2 FROM leibie WHERE zhangtao = ? ORDER BY id"),
                {book});
        }
        // Every record as "book:category/item", in id order.
        QStringList records()
        {
            return t.column(
                QStringLiteral("SELECT zhangtao || ':' || leibie || '/' || xiang FROM shouzhi ORDER BY id"));
        }
        QStringList allRows()
        {
            // Includes id and book, so a row deleted and re-added with the same text still counts
            // as a change.
            return t.column(QStringLiteral(
                "SELECT id || ':' || zhangtao || ':' || level1 || '/' || level2 FROM leibie ORDER BY id"));
        }
    };

private slots:
    void addValuesAppendsInOrder()
    {
        Fixture f;
        // O'Brien checks that a quoted value is stored exactly. 店员, which 小店 already has, is added
        // to 家庭 without touching 小店's seven rows.
        QVERIFY(f.copies.addValues(QStringLiteral("people"),
                                   {QStringLiteral("店员"), QStringLiteral("O'Brien")}, f.home));
        QCOMPARE(f.lists.load(QStringLiteral("people"), f.home),
                 (QStringList{QStringLiteral("爸爸"), QStringLiteral("店员"), QStringLiteral("O'Brien")}));
        QCOMPARE(f.rows(f.shop).size(), 7);
    }

    void copyCategoryWithChosenItems()
    {
        Fixture f;
        // copyCategory takes the category and the items to add, not a source book. The item rows
        // come first and the leibie row last, and an empty item list adds only the leibie row.
        // That gives the three rows after 家庭's first seven.
        QVERIFY(f.copies.copyCategory(QStringLiteral("O'Neil's"), {QStringLiteral("50% 'off'")}, f.home));
        QVERIFY(f.copies.copyCategory(QStringLiteral("进货"), {}, f.home));
        QCOMPARE(f.rows(f.home).mid(7),
                 (QStringList{QStringLiteral("O'Neil's/50% 'off'"), QStringLiteral("leibie/O'Neil's"),
                              QStringLiteral("leibie/进货")}));
    }

    void copyCategories_data()
    {
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<QStringList>("added");

        // The item rows of every chosen category come first, in the order the categories are
        // given, and the two leibie rows follow. Without items, only the leibie rows are added.
        QTest::newRow("with every item")
            << true
            << QStringList{"进货/水果", "进货/蔬菜", "O'Neil's/50% 'off'", "leibie/进货", "leibie/O'Neil's"};
        QTest::newRow("without items") << false << QStringList{"leibie/进货", "leibie/O'Neil's"};
    }

    void copyCategories()
    {
        QFETCH(bool, withItems);
        QFETCH(QStringList, added);
        Fixture f;
        QVERIFY(f.copies.copyCategories({QStringLiteral("进货"), QStringLiteral("O'Neil's")}, withItems,
                                        f.shop, f.home));
        QCOMPARE(f.rows(f.home).mid(7), added);
        QCOMPARE(f.rows(f.shop).size(), 7);
    }

    void copyCategoryDoublesItemsLeftBehind()
    {
        // Items of a deleted category of that name are still there: the copy does not de-duplicate.
        Fixture f;
        // 家庭 gets an item row 进货/水果 with no leibie row for 进货.
        f.add(f.home, QStringLiteral("进货"), {QStringLiteral("水果")});
        QVERIFY(f.copies.copyCategories({QStringLiteral("进货")}, true, f.shop, f.home));
        // The copy appends 水果 and 蔬菜 after the row already there, so 水果 appears twice.
        QCOMPARE(f.lists.load(QStringLiteral("进货"), f.home),
                 (QStringList{QStringLiteral("水果"), QStringLiteral("水果"), QStringLiteral("蔬菜")}));
    }

    void copyBookCopiesEveryListOnce()
    {
        Fixture f;
        // 小店's rows are appended in their id order, and the newer copy of 爸爸 is then removed. That
        // leaves 家庭 with 7 + 6 rows, while 小店 keeps its 7 and 旧帐 its one.
        QVERIFY(f.copies.copyBook(f.shop, f.home));
        // 爸爸 was there already and stays once, as its older row.
        QCOMPARE(f.rows(f.home),
                 (QStringList{"people/爸爸", "leibie/餐饮", "leibie/交通", "餐饮/早餐", "餐饮/午餐",
                              "交通/公交", "交通/午餐", "people/店员", "leibie/进货", "leibie/O'Neil's",
                              "进货/水果", "进货/蔬菜", "O'Neil's/50% 'off'"}));
        QCOMPARE(f.rows(f.shop).size(), 7);
        QCOMPARE(f.rows(f.old), QStringList{"beizhu/旧"});
    }

    void copyBookWithoutSourceOnlyRemovesDuplicates()
    {
        Fixture f;
        // 旧帐 now holds beizhu/旧 twice. Book 0 has no rows, so nothing is copied into 家庭, yet 旧帐
        // ends with one row. The de-duplication pass is therefore not limited to the target book.
        f.add(f.old, QStringLiteral("beizhu"), {QStringLiteral("旧")});
        const QStringList before = f.rows(f.home);
        QVERIFY(f.copies.copyBook(0, f.home));
        QCOMPARE(f.rows(f.home), before);
        QCOMPARE(f.rows(f.old), QStringList{"beizhu/旧"});
    }

    void transferCategoryMovesItemsAndRecords()
    {
        Fixture f;
        // 交通's items move under 餐饮, and 交通's 午餐 is dropped because 餐饮 already had one. The leibie
        // row for 交通 itself stays.
        QVERIFY(f.copies.transferCategory(QStringLiteral("交通"), QStringLiteral("餐饮"), f.home));
        // 午餐 both had stays once; 公交, which 餐饮 lacked, becomes its item.
        QCOMPARE(f.lists.load(QStringLiteral("餐饮"), f.home),
                 (QStringList{QStringLiteral("早餐"), QStringLiteral("午餐"), QStringLiteral("公交")}));
        QCOMPARE(f.lists.load(QStringLiteral("交通"), f.home), QStringList());
        QCOMPARE(f.lists.load(QStringLiteral("leibie"), f.home),
                 (QStringList{QStringLiteral("餐饮"), QStringLiteral("交通")}));
        // Of the four records in id order, only the third (家庭's 交通/午餐) changes. 小店's 餐饮/午餐 is
        // untouched because only book 家庭 is changed.
        QCOMPARE(f.records(), (QStringList{QStringLiteral("%1:餐饮/早餐").arg(f.home),
                                           QStringLiteral("%1:餐饮/午餐").arg(f.home),
                                           QStringLiteral("%1:餐饮/午餐").arg(f.home),
                                           QStringLiteral("%1:餐饮/午餐").arg(f.shop)}));
    }

    void transferItemIntoACategoryThatHasIt()
    {
        Fixture f;
        // Moves 午餐 from 餐饮 to 交通 in 家庭. The 家庭 record 餐饮/午餐 follows the item, while 小店's record of
        // the same name does not.
        QVERIFY(f.copies.transferItem(QStringLiteral("餐饮"), QStringLiteral("午餐"), QStringLiteral("交通"),
                                      f.home));
        QCOMPARE(f.lists.load(QStringLiteral("餐饮"), f.home), QStringList{QStringLiteral("早餐")});
        // The moved row is older than 交通's own 午餐, so it is the one kept.
        QCOMPARE(f.lists.load(QStringLiteral("交通"), f.home),
                 (QStringList{QStringLiteral("午餐"), QStringLiteral("公交")}));
        // After the move only one 午餐 row is left in 家庭, so the duplicate was deleted rather than
        // kept alongside.
        QCOMPARE(
            f.t.column(QStringLiteral("SELECT count(*) FROM leibie WHERE level2 = '午餐' AND zhangtao = ?"),
                       {f.home}),
            QStringList{QStringLiteral("1")});
        QCOMPARE(f.records(), (QStringList{QStringLiteral("%1:餐饮/早餐").arg(f.home),
                                           QStringLiteral("%1:交通/午餐").arg(f.home),
                                           QStringLiteral("%1:交通/午餐").arg(f.home),
                                           QStringLiteral("%1:餐饮/午餐").arg(f.shop)}));
    }

    void transferItemWithQuotes()
    {
        Fixture f;
        // Gives the transfer a 小店 record to rewrite. Both the category and the item hold quotes
        // and a percent sign, and must still match exactly in the list rows and in the record.
        f.record(f.shop, QStringLiteral("O'Neil's"), QStringLiteral("50% 'off'"));
        QVERIFY(f.copies.transferItem(QStringLiteral("O'Neil's"), QStringLiteral("50% 'off'"),
                                      QStringLiteral("进货"), f.shop));
        // The moved item lists after 进货's own two items.
        QCOMPARE(f.lists.load(QStringLiteral("进货"), f.shop),
                 (QStringList{QStringLiteral("水果"), QStringLiteral("蔬菜"), QStringLiteral("50% 'off'")}));
        QCOMPARE(f.records().last(), QStringLiteral("%1:进货/50% 'off'").arg(f.shop));
    }

    void failureLeavesListsAndRecords_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<Operation>("operation");

        // onRecords refuses any update of shouzhi, which the transfers make to move records.
        // onDelete refuses any delete from leibie, which the de-duplication step makes.
        const QString onRecords = QStringLiteral("BEFORE UPDATE ON shouzhi");
        const QString onDelete = QStringLiteral("BEFORE DELETE ON leibie");
        // The table holds 17 rows at first: these refuse the second and the third row added.
        const QString onSecondInsert =
            QStringLiteral("BEFORE INSERT ON leibie WHEN (SELECT count(*) FROM leibie) > 17");
        // Before the first insert the count is 17, before the second 18 and before the third 19.
        // So "> 17" refuses the second insert and "> 18" the third. For example, copyCategories
        // inserts 进货/水果 and 进货/蔬菜, and then O'Neil's/50% 'off' is refused.
        const QString onThirdInsert =
            QStringLiteral("BEFORE INSERT ON leibie WHEN (SELECT count(*) FROM leibie) > 18");
        QTest::newRow("category transfer, records refused")
            << onRecords << Operation([](LookupCopyStore& s, int home, int) {
                   return s.transferCategory(QStringLiteral("交通"), QStringLiteral("餐饮"), home);
               });
        QTest::newRow("item transfer, records refused")
            << onRecords << Operation([](LookupCopyStore& s, int home, int) {
                   return s.transferItem(QStringLiteral("餐饮"), QStringLiteral("午餐"),
                                         QStringLiteral("交通"), home);
               });
        QTest::newRow("item transfer, duplicates refused")
            << onDelete << Operation([](LookupCopyStore& s, int home, int) {
                   return s.transferItem(QStringLiteral("餐饮"), QStringLiteral("午餐"),
                                         QStringLiteral("交通"), home);
               });
        QTest::newRow("book copy, duplicates refused")
            << onDelete
            << Operation([](LookupCopyStore& s, int home, int shop) { return s.copyBook(shop, home); });
        QTest::newRow("categories with items, second category's items refused")
            << onThirdInsert << Operation([](LookupCopyStore& s, int home, int shop) {
                   return s.copyCategories({QStringLiteral("进货"), QStringLiteral("O'Neil's")}, true, shop,
                                           home);
               });
        // copyCategory inserts 新/a and 新/b first, so the third insert, the one refused, is the
        // leibie row for 新.
        QTest::newRow("category with items, category refused")
            << onThirdInsert << Operation([](LookupCopyStore& s, int home, int) {
                   return s.copyCategory(QStringLiteral("新"), {QStringLiteral("a"), QStringLiteral("b")},
                                         home);
               });
        QTest::newRow("values, the second refused")
            << onSecondInsert << Operation([](LookupCopyStore& s, int home, int) {
                   return s.addValues(QStringLiteral("beizhu"), {QStringLiteral("a"), QStringLiteral("b")},
                                      home);
               });
    }

    void failureLeavesListsAndRecords()
    {
        QFETCH(QString, trigger);
        QFETCH(Operation, operation);
        Fixture f;
        // Doubled rows give the de-duplication something to delete.
        f.add(f.home, QStringLiteral("beizhu"), {QStringLiteral("x"), QStringLiteral("x")});
        // That is the fixture's fifteen rows plus the two x rows; the insert triggers count from
        // this number.
        QCOMPARE(f.allRows().size(), 17);
        QVERIFY(f.t.db().execute(
            QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .arg(trigger)));
        const QStringList rows = f.allRows();
        const QStringList records = f.records();
        // The operation must report failure, and the equal snapshots show that every row it had
        // already changed was undone.
        QVERIFY(!operation(f.copies, f.home, f.shop));
        QCOMPARE(f.allRows(), rows);
        QCOMPARE(f.records(), records);
        // The connection is usable afterwards: nothing is left open.
        QVERIFY(f.t.db().execute(QStringLiteral("DROP TRIGGER refuse")));
        // Without the trigger the same call succeeds and changes the tables, so the refusal, not
        // the input, caused the failure.
        QVERIFY(operation(f.copies, f.home, f.shop));
        QVERIFY(f.allRows() != rows || f.records() != records);
    }
};

QTEST_GUILESS_MAIN(LookupCopyStoreTest)
#include "tst_lookup_copy_store.moc"
