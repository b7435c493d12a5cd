/*
 * Checks how an advanced query, made of text conditions per field, a date mode, numbers and typed
 * book names, selects records from the books a user may see. The Fixture builds three books
 * granted to different users and nine rows whose notes start with a short tag, and found runs a
 * query with the default sort and returns just those tags. Each data row of conditions sets one
 * field through the exact, fuzzy, dated or numbers helpers, so each expectation traces to one
 * rule. listValues checks the value lists the query can offer per user.
 */
#include "../ledger/RawRecord.h"
#include "TestDatabase.h"
#include "ledger/query/store/AdvancedQueryStore.h"
#include "ledger/store/SortSpec.h"

#include <QTest>

using DateMode = LedgerFilter::DateMode;
using Matching = AdvancedQuery::Matching;

// QTest columns of these types need them registered as metatypes.
Q_DECLARE_METATYPE(AdvancedQuery)
Q_DECLARE_METATYPE(QueryList)

namespace {

// The pointer to member lets one helper fill any text field of the query; all other fields keep
// their defaults.
AdvancedQuery exact(QString AdvancedQuery::*field, const QString& text)
{
    AdvancedQuery q;
    q.*field = text;
    return q;
}

AdvancedQuery fuzzy(QString AdvancedQuery::*field, const QString& text)
{
    AdvancedQuery q = exact(field, text);
    q.matching = Matching::Fuzzy;
    return q;
}

// day and from both take the same date, so Day mode and the start of a Range share one parameter.
AdvancedQuery dated(DateMode mode, int year, int month = 1, QDate from = {}, QDate to = {})
{
    AdvancedQuery q;
    q.dateMode = mode;
    q.year = year;
    q.month = month;
    q.day = from;
    q.from = from;
    q.to = to;
    return q;
}

AdvancedQuery numbers(double jine, double shuliang, double zjia)
{
    AdvancedQuery q;
    q.jine = jine;
    q.shuliang = shuliang;
    q.zjia = zjia;
    return q;
}

} // namespace

// admin sees 家庭 and 公司; 小店 belongs to bob alone. Rows are named by the first word of their
// note and their dates differ, so the date order is the expected order.
class AdvancedQueryStoreTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members are set up in declaration order: the database, then the store on it, then the
        // books, so home, shop and firm exist before the constructor adds rows.
        TestDatabase t;
        AdvancedQueryStore store{t.db()};
        int home = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin][bob]"));
        int shop = t.addBook(QStringLiteral("小店"), QStringLiteral("[bob]"));
        int firm = t.addBook(QStringLiteral("公司"), QStringLiteral("[admin]"));

        Fixture()
        {
            const QList<RawRecord> rows = {
                {"2015-03-02", "-", "张三", "现金", "餐饮", "午餐", 12.5, 2, "a1 工作餐", home},
                {"2015-03-20", "-", "李四", "银行", "交通", "地铁", 3, 10, "a2 it's 50%_off", home},
                {"2015-03-21", "+", "张三", "银行", "工资", "月薪", 5000, 1, "a3 三月工资", home},
                {"2015-04-01", "-", "张三", "现金", "餐饮", "晚餐", 40, 1, "a4 100% sure", home},
                {"2014-03-05", "-", "小张", "现金", "餐饮", "午餐", 15, 1, "a5 abc", home},
                {"2015-03-10", "-", "王五", "现金", "其他", "红包", 1, 1, "a6 a_c", home},
                {"2015-03-03", "-", "张三", "现金", "餐饮", "午餐", 99, 1, "s1 工作餐", shop},
                {"2015-03-04", "-", "李四", "现金", "办公", "办公 用品", 30, 1, "c1 打印纸", firm},
                {"2015-03-05", "+", "O'Brien", "银行", "收入", "报销", 20, 1, "c2 \"quoted\" ;semi", firm},
            };
            for (const RawRecord& row : rows)
                insertRaw(t.db(), row);
        }

        QStringList found(const AdvancedQuery& query, const QString& user = QStringLiteral("admin"))
        {
            // The default sort is by date ascending; each note is cut at its first blank, and a
            // failed read shows as the single entry 'read failed' so it cannot pass for an empty
            // result.
            const std::optional<std::vector<Record>> records =
                store.records(query, user, SortSpec::defaults());
            return records ? notesOf(*records).replaceInStrings(QRegularExpression(" .*"), QString())
                           : QStringList{QStringLiteral("read failed")};
        }
    };

    // All rows of home and firm by date; s1 is in the shop book, which admin is not granted.
    const QStringList everyPermitted{"a5", "a1", "c1", "c2", "a6", "a2", "a3", "a4"};

private slots:
    void theExampleFindsTheMarkedRecordsOfTwoPeopleInAMonthOfThePermittedBooks()
    {
        Fixture f;
        AdvancedQuery q = dated(DateMode::Month, 2015, 3);
        // March 2015, two people with a trailing ';', sign '-': a1 and a2 of home and c1 of firm;
        // a3 is '+', a5 is in 2014 and s1 is not visible.
        q.people = QStringLiteral("张三;李四;");
        q.szflag = QStringLiteral("-");
        QCOMPARE(f.found(q), (QStringList{"a1", "c1", "a2"}));
    }

    void conditions_data()
    {
        QTest::addColumn<AdvancedQuery>("query");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("all empty: every record of the permitted books") << AdvancedQuery() << everyPermitted;
        // Exact matching compares whole values, so no person equals just this one character.
        QTest::newRow("exact person is the whole value")
            << exact(&AdvancedQuery::people, "张") << QStringList();
        QTest::newRow("fuzzy person is contained")
            << fuzzy(&AdvancedQuery::people, "张") << QStringList{"a5", "a1", "a3", "a4"};
        QTest::newRow("exact with a single quote")
            << exact(&AdvancedQuery::people, "O'Brien") << QStringList{"c2"};
        // Fuzzy matching here ignores case and keeps the quote, finding O'Brien from 'o'b'.
        QTest::newRow("fuzzy with a single quote")
            << fuzzy(&AdvancedQuery::people, "o'b") << QStringList{"c2"};
        // Wildcard characters in a fuzzy value match only themselves: '%' finds the two notes with
        // a percent sign, and 'a_c' below finds a6 but not abc.
        QTest::newRow("fuzzy % is literal") << fuzzy(&AdvancedQuery::beizhu, "%") << QStringList{"a2", "a4"};
        QTest::newRow("fuzzy 50% is literal") << fuzzy(&AdvancedQuery::beizhu, "50%") << QStringList{"a2"};
        QTest::newRow("fuzzy _ is literal") << fuzzy(&AdvancedQuery::beizhu, "a_c") << QStringList{"a6"};
        // A blank separates values as ';' does, and a row matching any of the values is kept.
        QTest::newRow("exact methods split at a blank")
            << exact(&AdvancedQuery::leibie, "餐饮 交通") << QStringList{"a5", "a1", "a2", "a4"};
        // Each piece is matched as contained text: the first finds a5 and a1, the second a2, the
        // third a3; the double blank is only a separator.
        QTest::newRow("fuzzy values split at ; and blanks")
            << fuzzy(&AdvancedQuery::xiang, "午;地铁  薪") << QStringList{"a5", "a1", "a2", "a3"};
        // Unquoted, the blank splits the item into two values, and neither equals the whole item
        // of c1.
        QTest::newRow("an item with a blank, unquoted, is two values")
            << exact(&AdvancedQuery::xiang, "办公 用品;") << QStringList();
        QTest::newRow("an item with a blank in double quotes is one value")
            << exact(&AdvancedQuery::xiang, "\"办公 用品\";") << QStringList{"c1"};
        // Inside double quotes a doubled quote stands for one quote, and ';' and blanks belong to
        // the value.
        QTest::newRow("quotes doubled inside quotes, with ; and a blank")
            << exact(&AdvancedQuery::beizhu, "\"c2 \"\"quoted\"\" ;semi\";") << QStringList{"c2"};
        QTest::newRow("fuzzy quoted value with ;")
            << fuzzy(&AdvancedQuery::beizhu, "\" ;semi\"") << QStringList{"c2"};
        // Only separators leave no value, so the field places no condition.
        QTest::newRow("only separators place no condition")
            << exact(&AdvancedQuery::fangshi, " ; ;") << everyPermitted;
        QTest::newRow("method") << exact(&AdvancedQuery::fangshi, "银行;") << QStringList{"c2", "a2", "a3"};
        QTest::newRow("sign +") << exact(&AdvancedQuery::szflag, "+") << QStringList{"c2", "a3"};
        QTest::newRow("year") << dated(DateMode::Year, 2014) << QStringList{"a5"};
        // Year and Month modes with year 0 match nothing instead of dropping the date condition.
        QTest::newRow("year without a year finds nothing") << dated(DateMode::Year, 0) << QStringList();
        QTest::newRow("month without a year finds nothing") << dated(DateMode::Month, 0, 3) << QStringList();
        QTest::newRow("day") << dated(DateMode::Day, 0, 1, QDate(2015, 3, 4)) << QStringList{"c1"};
        // Both 4 and 10 March are included; s1 on the 3rd lies outside the range and is not
        // visible anyway.
        QTest::newRow("range, both ends included")
            << dated(DateMode::Range, 0, 1, QDate(2015, 3, 4), QDate(2015, 3, 10))
            << QStringList{"c1", "c2", "a6"};
        QTest::newRow("unit price equals") << numbers(12.5, 0, 0) << QStringList{"a1"};
        QTest::newRow("quantity equals") << numbers(0, 10, 0) << QStringList{"a2"};
        // The total is price times quantity: a1 is 12.5 times 2 = 25.
        QTest::newRow("total equals") << numbers(0, 0, 25) << QStringList{"a1"};
        // A number 0 means no condition on that column, while quantity 1 below keeps only the six
        // rows with quantity 1.
        QTest::newRow("numbers 0 place no condition") << numbers(0, 0, 0) << everyPermitted;
        QTest::newRow("price 0 with quantity 1")
            << numbers(0, 1, 0) << QStringList{"a5", "c1", "c2", "a6", "a3", "a4"};
        QTest::newRow("a typed book") << exact(&AdvancedQuery::books, "公司") << QStringList{"c1", "c2"};
        QTest::newRow("two typed books") << exact(&AdvancedQuery::books, "公司 家庭;") << everyPermitted;
        // A typed book the user is not granted gives no rows rather than every permitted row, and
        // beside a granted book it is simply dropped.
        QTest::newRow("a typed book not granted finds nothing")
            << exact(&AdvancedQuery::books, "小店") << QStringList();
        QTest::newRow("a book not granted beside a granted one")
            << exact(&AdvancedQuery::books, "小店;公司;") << QStringList{"c1", "c2"};
        QTest::newRow("a name no book has finds nothing")
            << exact(&AdvancedQuery::books, "无此帐套") << QStringList();
    }

    void conditions()
    {
        QFETCH(AdvancedQuery, query);
        QFETCH(QStringList, expected);
        Fixture f;
        QCOMPARE(f.found(query), expected);
    }

    void aUserWhoSeesNoBookFindsNothing()
    {
        Fixture f;
        // carol has no granted book: even typed book names find nothing, and condition() gives a
        // false result.
        QCOMPARE(f.found(AdvancedQuery(), QStringLiteral("carol")), QStringList());
        QCOMPARE(f.found(exact(&AdvancedQuery::books, "家庭;小店"), QStringLiteral("carol")), QStringList());
        QVERIFY(!f.store.condition(AdvancedQuery(), QStringLiteral("carol")));
    }

    void theOtherUserSeesTheirOwnBooks()
    {
        Fixture f;
        // Notes start with a tag, so an exact note never matches; fuzzy finds a1 in the shared
        // home book and s1 in shop, in date order.
        QCOMPARE(f.found(exact(&AdvancedQuery::beizhu, "工作餐"), QStringLiteral("bob")), QStringList());
        QCOMPARE(f.found(fuzzy(&AdvancedQuery::beizhu, "工作餐"), QStringLiteral("bob")),
                 (QStringList{"a1", "s1"}));
    }

    void theSortOrderOfTheLedgerApplies()
    {
        Fixture f;
        SortSpec sort;
        sort.setField(0, QStringLiteral("单价"));
        sort.setDirection(0, SortSpec::descending());
        // Price descending puts c1 at 30 before a2 at 3.
        const std::vector<Record> records =
            f.store.records(fuzzy(&AdvancedQuery::people, "李"), QStringLiteral("admin"), sort).value();
        QCOMPARE(notesOf(records), (QStringList{"c1 打印纸", "a2 it's 50%_off"}));
    }

    void listValues_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QueryList>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("books") << "admin" << QueryList::Books << QStringList{"家庭", "公司"};
        QTest::newRow("people once each, ungranted left out")
            << "admin" << QueryList::People << QStringList{"张三", "李四"};
        QTest::newRow("methods") << "admin" << QueryList::Methods << QStringList{"现金"};
        QTest::newRow("categories") << "admin" << QueryList::Categories << QStringList{"餐饮"};
        QTest::newRow("items of every category")
            << "admin" << QueryList::Items << QStringList{"午餐", "晚餐"};
        QTest::newRow("notes") << "admin" << QueryList::Notes << QStringList{"常用备注"};
        QTest::newRow("bob's people") << "bob" << QueryList::People << QStringList{"张三", "李四", "赵六"};
        QTest::newRow("bob's items") << "bob" << QueryList::Items << QStringList{"午餐", "地铁"};
        QTest::newRow("no book, no books") << "carol" << QueryList::Books << QStringList();
        QTest::newRow("no book, no people") << "carol" << QueryList::People << QStringList();
        QTest::newRow("no book, no items") << "carol" << QueryList::Items << QStringList();
    }

    void listValues()
    {
        QFETCH(QString, user);
        QFETCH(QueryList, list);
        QFETCH(QStringList, expected);
        Fixture f;
        // Rows of leibie keyed by level1, each tied to a book: one name appears twice for admin
        // but must be listed once, and the shop rows are seen only by bob. Items come from level1
        // values that are category names, including one with no categories entry.
        const QList<std::tuple<const char*, const char*, int>> entries = {
            {"people", "张三", f.home},    {"people", "李四", f.home},  {"people", "张三", f.firm},
            {"people", "赵六", f.shop},    {"fangshi", "现金", f.home}, {"leibie", "餐饮", f.home},
            {"餐饮", "午餐", f.home},      {"餐饮", "晚餐", f.firm},    {"交通", "地铁", f.shop},
            {"beizhu", "常用备注", f.firm}};
        for (const auto& [level1, level2, book] : entries)
            QVERIFY(f.t.db().execute(
                QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES (?, ?, ?)"),
                {QString::fromUtf8(level1), QString::fromUtf8(level2), book}));
        QCOMPARE(f.store.listValues(list, user), expected);
    }
};

QTEST_GUILESS_MAIN(AdvancedQueryStoreTest)
#include "tst_advanced_query_store.moc"
