/*
 * Tests LookupListStore directly against a TestDatabase, without any window. Lists are keyed by a
 * fixed key or, for items, by their category's name, and every call is scoped to one book. The
 * tests cover add, load, exists, remove and removeList, a read failure partway through a load,
 * renames that carry into item lists and shouzhi records, and duplicate removal. Each test builds
 * a Fixture that holds the database, the store and the two books home and shop.
 */
#include "FailingReads.h"
#include "TestDatabase.h"
#include "ledger/store/LookupListStore.h"

#include <QTest>

class LookupListStoreTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members initialise in declaration order, so the database exists before the store and the
        // two books that use it.
        TestDatabase t;
        LookupListStore lists{t.db()};
        int home = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        int shop = t.addBook(QStringLiteral("小店"), QStringLiteral("[admin]"));

        // Writes a shouzhi row straight through SQL, outside the store, so that renames can be
        // checked against records.
        void record(int book, const QString& category, const QString& item, const QString& person)
        {
            t.db().execute(
                QStringLiteral("INSERT INTO shouzhi(szflag, datee, people, leibie, xiang, jine, shuliang, "
                               "zhangtao, zjia) VALUES ('-', '2026-12-01', ?, ?, ?, 1, 1, ?, 1)"),
                {person, category, item, book});
        }
    };

private slots:
    void addLoadExistsRemove()
    {
        Fixture f;
        // Holds a quote, brackets and the SQL pattern characters % and _, to show that values are
        // stored and compared literally.
        const QString quoted = QStringLiteral("O'Brien [50%]_");
        QVERIFY(f.lists.add(LookupListStore::peopleKey(), QStringLiteral("爸爸"), f.home));
        QVERIFY(f.lists.add(LookupListStore::peopleKey(), quoted, f.home));
        QVERIFY(f.lists.add(LookupListStore::peopleKey(), QStringLiteral("别人"), f.shop));
        QCOMPARE(f.lists.load(LookupListStore::peopleKey(), f.home),
                 (QStringList{QStringLiteral("爸爸"), quoted}));
        // exists ignores letter case but treats % literally: the lowercase form is found, while
        // "O'Brien %" is not.
        QVERIFY(f.lists.exists(LookupListStore::peopleKey(), QStringLiteral("o'brien [50%]_"), f.home));
        QVERIFY(!f.lists.exists(LookupListStore::peopleKey(), QStringLiteral("O'Brien %"), f.home));
        // exists looks only at the given book; 别人 belongs to shop.
        QVERIFY(!f.lists.exists(LookupListStore::peopleKey(), QStringLiteral("别人"), f.home));
        // Adding a value that is already there succeeds and gives a second row; one remove
        // afterwards leaves only 爸爸, so remove drops every row of the value.
        QVERIFY(f.lists.add(LookupListStore::peopleKey(), quoted, f.home));
        QVERIFY(f.lists.remove(LookupListStore::peopleKey(), quoted, f.home));
        QCOMPARE(f.lists.load(LookupListStore::peopleKey(), f.home), QStringList{QStringLiteral("爸爸")});
        // removeList clears one book's list; shop's list stays as it was.
        QVERIFY(f.lists.removeList(LookupListStore::peopleKey(), f.home));
        QVERIFY(f.lists.load(LookupListStore::peopleKey(), f.home).isEmpty());
        QCOMPARE(f.lists.load(LookupListStore::peopleKey(), f.shop), QStringList{QStringLiteral("别人")});
    }

    void readErrorHalfWayReachesTheUser()
    {
        Fixture f;
        QStringList heard;
        f.t.db().setReadFailureHandler([&heard](const QString& message) { heard.append(message); });
        for (const char* person : {"甲", "乙", "丙", "丁"})
            QVERIFY(f.lists.add(LookupListStore::peopleKey(), QString::fromUtf8(person), f.home));
        // The third of the four rows is made to fail, so the load breaks off partway through.
        const qint64 third =
            f.t.db().scalar(QStringLiteral("SELECT id FROM leibie WHERE level2 = '丙'")).toLongLong();
        QVERIFY(failReadsAtRow(f.t.db(), QStringLiteral("leibie"), QStringLiteral("level2"), third));

        f.lists.load(LookupListStore::peopleKey(), f.home);
        // The partial load hands exactly one message to the handler and leaves the same text as
        // the database's last error.
        QCOMPARE(heard, QStringList{"malformed JSON Unable to fetch row"});
        QCOMPARE(f.t.db().lastError(), heard.constFirst());
    }

    void renameCategoryCarriesItemsAndRecordsOfThatBookOnly()
    {
        Fixture f;
        f.lists.add(LookupListStore::categoriesKey(), QStringLiteral("餐饮"), f.home);
        f.lists.add(QStringLiteral("餐饮"), QStringLiteral("早餐"), f.home);
        f.lists.add(QStringLiteral("餐饮"), QStringLiteral("午餐"), f.home);
        f.lists.add(LookupListStore::categoriesKey(), QStringLiteral("餐饮"), f.shop);
        f.lists.add(QStringLiteral("餐饮"), QStringLiteral("进货"), f.shop);
        f.record(f.home, QStringLiteral("餐饮"), QStringLiteral("早餐"), QStringLiteral("爸爸"));
        f.record(f.shop, QStringLiteral("餐饮"), QStringLiteral("进货"), QStringLiteral("爸爸"));

        // Renaming in home to a name with a quote moves the category list, the key of its item
        // list and home's record; shop's same-named category, its items and its record stay.
        QVERIFY(f.lists.rename(LookupListStore::categoriesKey(), QStringLiteral("餐饮"),
                               QStringLiteral("吃's"), f.home));
        QCOMPARE(f.lists.load(LookupListStore::categoriesKey(), f.home), QStringList{QStringLiteral("吃's")});
        QCOMPARE(f.lists.load(QStringLiteral("吃's"), f.home),
                 (QStringList{QStringLiteral("早餐"), QStringLiteral("午餐")}));
        // Home's record comes first because home was added before shop.
        QCOMPARE(f.t.column(QStringLiteral("SELECT leibie FROM shouzhi ORDER BY zhangtao")),
                 (QStringList{QStringLiteral("吃's"), QStringLiteral("餐饮")}));
        QCOMPARE(f.lists.load(QStringLiteral("餐饮"), f.shop), QStringList{QStringLiteral("进货")});
    }

    void renameItemTouchesRecordsOfItsCategoryOnly()
    {
        Fixture f;
        f.lists.add(QStringLiteral("餐饮"), QStringLiteral("其他"), f.home);
        f.record(f.home, QStringLiteral("餐饮"), QStringLiteral("其他"), QStringLiteral("爸爸"));
        f.record(f.home, QStringLiteral("交通"), QStringLiteral("其他"), QStringLiteral("爸爸"));
        // Renames the item only under 餐饮; the record filed under 交通/其他 keeps its item.
        QVERIFY(
            f.lists.rename(QStringLiteral("餐饮"), QStringLiteral("其他"), QStringLiteral("零食"), f.home));
        QCOMPARE(f.t.column(QStringLiteral("SELECT leibie || '/' || xiang FROM shouzhi ORDER BY id")),
                 (QStringList{QStringLiteral("餐饮/零食"), QStringLiteral("交通/其他")}));
        QCOMPARE(f.lists.load(QStringLiteral("餐饮"), f.home), QStringList{QStringLiteral("零食")});
    }

    void renamePersonChangesRecords()
    {
        Fixture f;
        f.lists.add(LookupListStore::peopleKey(), QStringLiteral("ann"), f.home);
        f.record(f.home, QStringLiteral("餐饮"), QStringLiteral("早餐"), QStringLiteral("ann"));
        f.record(f.home, QStringLiteral("餐饮"), QStringLiteral("早餐"), QStringLiteral("anna"));
        // Matching is on the whole value, so the record of "anna" is not touched.
        QVERIFY(f.lists.rename(LookupListStore::peopleKey(), QStringLiteral("ann"), QStringLiteral("Ann B"),
                               f.home));
        QCOMPARE(f.t.column(QStringLiteral("SELECT people FROM shouzhi ORDER BY id")),
                 (QStringList{QStringLiteral("Ann B"), QStringLiteral("anna")}));
    }

    void letterCaseOnlyRenameIsFoundAsExisting()
    {
        Fixture f;
        f.lists.add(LookupListStore::methodsKey(), QStringLiteral("Visa"), f.home);
        // The window refuses a rename whose new value exists; case is ignored, so VISA exists.
        QVERIFY(f.lists.exists(LookupListStore::methodsKey(), QStringLiteral("VISA"), f.home));
    }

    void removeDuplicatesKeepsOldestOverAllBooks()
    {
        Fixture f;
        // The five rows get ids 1 to 5 in this order. Within each book, duplicates are found
        // regardless of case and the oldest is kept: home drops A (3) for a (1), and shop drops 5
        // for 4. Home's a does not count against shop's.
        f.lists.add(LookupListStore::notesKey(), QStringLiteral("a"), f.home);
        f.lists.add(LookupListStore::notesKey(), QStringLiteral("b"), f.home);
        f.lists.add(LookupListStore::notesKey(), QStringLiteral("A"), f.home);
        f.lists.add(LookupListStore::notesKey(), QStringLiteral("a"), f.shop);
        f.lists.add(LookupListStore::notesKey(), QStringLiteral("a"), f.shop);
        QVERIFY(f.lists.removeDuplicates());
        QCOMPARE(f.lists.load(LookupListStore::notesKey(), f.home),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(f.lists.load(LookupListStore::notesKey(), f.shop), QStringList{QStringLiteral("a")});
        QCOMPARE(f.t.column(QStringLiteral("SELECT min(id) FROM leibie WHERE zhangtao = ?"), {f.shop}),
                 QStringList{QStringLiteral("4")});
    }

    void deletedCategoryLeavesItemsForANewOneOfThatName()
    {
        Fixture f;
        f.lists.add(LookupListStore::categoriesKey(), QStringLiteral("旅游"), f.home);
        f.lists.add(QStringLiteral("旅游"), QStringLiteral("门票"), f.home);
        // Removing the category deletes only its own row; the items stored under 旅游 stay and
        // reappear once the name is added again.
        QVERIFY(f.lists.remove(LookupListStore::categoriesKey(), QStringLiteral("旅游"), f.home));
        f.lists.add(LookupListStore::categoriesKey(), QStringLiteral("旅游"), f.home);
        QCOMPARE(f.lists.load(QStringLiteral("旅游"), f.home), QStringList{QStringLiteral("门票")});
    }
};

QTEST_GUILESS_MAIN(LookupListStoreTest)
#include "tst_lookup_list_store.moc"
