/*
 * Tests ImportStore against a fresh TestDatabase holding two books. save writes staged records and
 * the given list values together, and a row that fails to insert undoes all of it. duplicates
 * marks each staged record that matches a stored record of the same book on day, sign, price,
 * quantity, person and note, ignoring letter case and any stored time of day. missingListValues
 * reports, per book, the people, method, category and item values the lists lack. Each test builds
 * its own Fixture, so nothing carries from one test to the next.
 */
#include "FailingReads.h"
#include "TestDatabase.h"
#include "ledger/import/store/ImportStore.h"
#include "ledger/store/LookupListStore.h"

#include <QTest>

namespace {

// Builds a staged Record whose category, item and method default to one fixed set, so a test names
// only the fields it checks.
Record record(int book, const QDate& date, const QString& sign, double price, double quantity,
              const QString& people, const QString& note, const QString& category = QStringLiteral("餐饮"),
              const QString& item = QStringLiteral("午餐"), const QString& method = QStringLiteral("现金"))
{
    Record r;
    r.zhangtao = book;
    r.datee = date;
    r.szflag = sign;
    r.jine = price;
    r.shuliang = quantity;
    r.people = people;
    r.beizhu = note;
    r.leibie = category;
    r.xiang = item;
    r.fangshi = method;
    return r;
}

// Flattens each shouzhi row into one '|'-joined string in id order, so a whole table is checked
// with one QCOMPARE and insert order shows. zjia is the stored total, e.g. 12.5 × 2 gives 25.0.
const QString storedRows = QStringLiteral(
    "SELECT zhangtao || '|' || datee || '|' || people || '|' || fangshi || '|' || leibie || '|' || xiang || "
    "'|' "
    "|| szflag || '|' || jine || '|' || shuliang || '|' || beizhu || '|' || zjia FROM shouzhi ORDER BY id");

} // namespace

class TestImportStore : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Declared first because members are built in declaration order, and store, lists and both
        // books all use t.db().
        TestDatabase t;
        ImportStore store{t.db()};
        LookupListStore lists{t.db()};
        // Every Fixture has two books, so each test can check that work on one book never touches
        // the other.
        int home = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        int shop = t.addBook(QStringLiteral("小店"), QStringLiteral("[admin]"));
    };

private slots:
    void savesExactlyTheGivenRows()
    {
        Fixture f;
        // The first note mixes a single quote, double quotes, % and _ to show the text is stored
        // as given. The second note is empty and stays empty.
        QVERIFY(f.store.save({record(f.home, QDate(2024, 1, 2), "-", 12.5, 2, "张三", "O'Brien \"1\" 50%_"),
                              record(f.shop, QDate(2024, 12, 31), "+", 0.1, 3, "李四", "")},
                             {}));
        QCOMPARE(f.t.column(storedRows),
                 (QStringList{QString::number(f.home) +
                                  "|2024-01-02|张三|现金|餐饮|午餐|-|12.5|2.0|O'Brien \"1\" 50%_|25.0",
                              QString::number(f.shop) + "|2024-12-31|李四|现金|餐饮|午餐|+|0.1|3.0||0.3"}));
        // An empty list-value argument adds nothing to leibie, the table that list values land in.
        QVERIFY(f.t.column("SELECT level2 FROM leibie").isEmpty());
    }

    void aFailingRowLeavesEverythingAsBefore()
    {
        Fixture f;
        QVERIFY(f.store.save({record(f.home, QDate(2024, 1, 1), "-", 1, 1, "前", "已有")}, {}));
        // The trigger refuses only the note '坏', so the first staged row is inserted before the
        // abort. Only a rollback can remove it again.
        QVERIFY(f.t.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON shouzhi WHEN NEW.beizhu = '坏' "
                                 "BEGIN SELECT RAISE(ABORT, '拒绝写入'); END"));
        // The list value given with the failing batch must also be left unwritten.
        QVERIFY(!f.store.save({record(f.home, QDate(2024, 1, 2), "-", 1, 1, "甲", "好"),
                               record(f.home, QDate(2024, 1, 3), "-", 1, 1, "乙", "坏"),
                               record(f.home, QDate(2024, 1, 4), "-", 1, 1, "丙", "好")},
                              {{f.home, LookupListStore::peopleKey(), "甲"}}));
        QVERIFY(f.store.lastError().contains(QStringLiteral("拒绝写入")));
        QCOMPARE(f.t.column("SELECT beizhu FROM shouzhi"), QStringList{"已有"});
        QVERIFY(f.t.column("SELECT level2 FROM leibie").isEmpty());
        // save must end its transaction on the failure path as well.
        QVERIFY(!f.t.db().inTransaction());
    }

    // The "same" row matches the staged 2024-03-15 record. Each other row changes exactly one
    // compared field and so must not match.
    void marksRecordsTheBookHolds_data()
    {
        QTest::addColumn<QString>("storedDate");
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("people");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("duplicate");
        const QString day = QStringLiteral("2024-03-15");
        QTest::newRow("same") << day << 1 << "-" << 12.5 << 2.0 << "张三"
                              << "面馆" << true;
        // Stored as ALICE/Noodles while the staged record uses alice/noodles, so people and note
        // are compared without regard to case.
        QTest::newRow("letter case") << day << 1 << "-" << 12.5 << 2.0 << "ALICE"
                                     << "Noodles" << true;
        // A stored time of day is ignored; only the day is compared.
        QTest::newRow("stored with a time") << "2024-03-15 10:00:00" << 1 << "-" << 12.5 << 2.0 << "张三"
                                            << "面馆" << true;
        QTest::newRow("other day") << "2024-03-16" << 1 << "-" << 12.5 << 2.0 << "张三"
                                   << "面馆" << false;
        QTest::newRow("other book") << day << 2 << "-" << 12.5 << 2.0 << "张三"
                                    << "面馆" << false;
        QTest::newRow("other sign") << day << 1 << "+" << 12.5 << 2.0 << "张三"
                                    << "面馆" << false;
        // A price that differs by 0.01 is already a different record.
        QTest::newRow("other price") << day << 1 << "-" << 12.51 << 2.0 << "张三"
                                     << "面馆" << false;
        QTest::newRow("other quantity") << day << 1 << "-" << 12.5 << 1.0 << "张三"
                                        << "面馆" << false;
        QTest::newRow("other person") << day << 1 << "-" << 12.5 << 2.0 << "李四"
                                      << "面馆" << false;
        QTest::newRow("other note") << day << 1 << "-" << 12.5 << 2.0 << "张三"
                                    << "面馆2" << false;
    }

    void marksRecordsTheBookHolds()
    {
        QFETCH(QString, storedDate);
        QFETCH(int, book);
        QFETCH(QString, sign);
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(QString, people);
        QFETCH(QString, note);
        QFETCH(bool, duplicate);
        Fixture f;
        // The data rows give the book as 1 or 2 because the real book ids exist only once the
        // Fixture has been built.
        const int stored = book == 1 ? f.home : f.shop;
        // The stored method, category and item differ from the staged defaults, so only the
        // compared fields decide the match. zjia is written as price × quantity.
        QVERIFY(f.t.db().execute(
            "INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, "
            "shuliang, beizhu, zhangtao, zjia) VALUES (?, ?, ?, '银行卡', '交通', '地铁', ?, "
            "?, ?, ?, ?)",
            {sign, storedDate, people, price, quantity, note, stored, price * quantity}));
        // The method, category and item of a staged record do not matter; a staged record of the
        // other book around it is never marked.
        const std::vector<Record> staged = {
            record(f.home, QDate(2024, 3, 14), "-", 12.5, 2, "张三", "面馆"),
            record(f.home, QDate(2024, 3, 15), "-", 12.5, 2, people.toLower() == "alice" ? "alice" : "张三",
                   people == "ALICE" ? "noodles" : "面馆"),
            record(f.shop, QDate(2024, 3, 20), "-", 12.5, 2, "张三", "面馆"),
        };
        // The result is checked before use because it can be empty. It holds one flag per staged
        // record, in the same order; the 03-14 record and the shop record must stay false in every
        // case.
        const auto marks = f.store.duplicates(staged);
        QVERIFY(marks);
        QCOMPARE(*marks, (std::vector<bool>{false, duplicate, false}));
    }

    // When reading the stored records fails, duplicates must give no answer at all rather than a
    // partial one, and the read-failure handler must hear exactly one message.
    void failedReadOfDuplicatesIsNoAnswer()
    {
        Fixture f;
        const std::vector<Record> staged = {record(f.home, QDate(2024, 3, 15), "-", 1, 1, "甲", "")};
        QVERIFY(f.store.save(staged, {}));
        QStringList heard;
        f.t.db().setReadFailureHandler([&heard](const QString& message) { heard.append(message); });
        const qint64 id = f.t.db().scalar("SELECT id FROM shouzhi").toLongLong();
        // Makes the read of the people column fail at the one stored row, whose id was read just
        // above.
        QVERIFY(failReadsAtRow(f.t.db(), QStringLiteral("shouzhi"), QStringLiteral("people"), id));
        QVERIFY(!f.store.duplicates(staged));
        QCOMPARE(heard.size(), 1);
    }

    void findsValuesTheListsLack()
    {
        Fixture f;
        // Items are listed under their category's name, so 午餐 goes under the key 餐饮. Bob is stored
        // capitalised.
        for (const auto& [key, value] :
             std::initializer_list<std::pair<QString, QString>>{{LookupListStore::peopleKey(), "张三"},
                                                                {LookupListStore::methodsKey(), "现金"},
                                                                {LookupListStore::categoriesKey(), "餐饮"},
                                                                {"餐饮", "午餐"},
                                                                {LookupListStore::peopleKey(), "Bob"}})
            QVERIFY(f.lists.add(key, value, f.home));
        // Row 2's 'bob' matches Bob regardless of case, but 晚餐 under 餐饮 and 银行卡 are new. Row 3
        // brings 李四, category 交通 and 晚餐 under 交通. Row 4's empty item and method add nothing. In
        // the shop book even 张三 and 现金 are missing, because lists are per book, while 孤项 has no
        // category and is not reported. Notes never count.
        const std::vector<Record> staged = {
            record(f.home, QDate(2024, 3, 1), "-", 1, 1, "张三", "备注不入列表", "餐饮", "午餐", "现金"),
            record(f.home, QDate(2024, 3, 2), "-", 1, 1, "bob", "", "餐饮", "晚餐", "银行卡"),
            record(f.home, QDate(2024, 3, 3), "-", 1, 1, "李四", "", "交通", "晚餐", "银行卡"),
            record(f.home, QDate(2024, 3, 4), "-", 1, 1, "李四", "", "交通", "", ""),
            record(f.shop, QDate(2024, 3, 5), "-", 1, 1, "张三", "", "", "孤项", "现金"),
        };
        const auto missing = f.store.missingListValues(staged);
        QVERIFY(missing);
        // The order follows the records, and within a record goes person, method, category, item.
        // A value already reported, such as row 3's 银行卡, is not listed again. The key literals
        // show that peopleKey, methodsKey and categoriesKey are "people", "fangshi" and "leibie".
        const QList<ListValue> expected = {
            {f.home, "fangshi", "银行卡"}, {f.home, "餐饮", "晚餐"}, {f.home, "people", "李四"},
            {f.home, "leibie", "交通"},    {f.home, "交通", "晚餐"}, {f.shop, "people", "张三"},
            {f.shop, "fangshi", "现金"},
        };
        QCOMPARE(*missing, expected);

        QVERIFY(f.store.save(staged, *missing));
        // Saved list values are appended after the existing ones: 张三, Bob, then 李四.
        QCOMPARE(f.lists.load(LookupListStore::peopleKey(), f.home), (QStringList{"张三", "Bob", "李四"}));
        QCOMPARE(f.lists.load("交通", f.home), QStringList{"晚餐"});
        QCOMPARE(f.lists.load(LookupListStore::methodsKey(), f.shop), QStringList{"现金"});
        // Once saved, the same records find nothing missing, and all five records are stored.
        QVERIFY(f.store.missingListValues(staged)->isEmpty());
        QCOMPARE(f.t.column("SELECT count(*) FROM shouzhi"), QStringList{"5"});
    }
};

QTEST_GUILESS_MAIN(TestImportStore)
#include "tst_import_store.moc"
