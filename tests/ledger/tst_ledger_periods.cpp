/*
 * Tests how LedgerStore loads a book's records by month or day, adds, updates and deletes them,
 * and lists their years; it also tests the footer sums RecordTableModel works out from a loaded
 * month. Most tests build a fresh Fixture, so no test sees rows another test changed. Rows go in
 * through insertRaw, which lets stored date text carry a time of day, odd text or another book's
 * id. Results are compared as lists of notes via notesOf, so each expected list also fixes the
 * order the default SortSpec gives. Some tests read the database directly to check stored text,
 * query plans or row counts after a failed call.
 */
#include "FailingReads.h"
#include "RawRecord.h"
#include "TestDatabase.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/RecordTableModel.h"
#include "ledger/store/SortSpec.h"

#include <QSqlQuery>
#include <QTest>

// A Qt Test object: each private slot runs as one test, and a slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class LedgerPeriodsTest : public QObject
{
    Q_OBJECT

    // Rows of book A labelled by note, around month ends and leap days, and rows of book B
    // on the same dates that no load of book A may show.
    struct Fixture
    {
        // Declared first on purpose: members are built in declaration order, so the database
        // exists before store is made on it and before the books are added.
        TestDatabase t;
        LedgerStore store{t.db()};
        int bookA = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        int bookB = t.addBook(QStringLiteral("小店"), QStringLiteral("[admin]"));

        Fixture()
        {
            // Thirteen rows for book A, plus one undated row and three for book B, give 17 rows in
            // all; updateOfADeletedRecordFails counts 16 after deleting one. The row with a T and
            // a time is listed last so that it sorts after the plain 2012-02-29 row of its month.
            const QStringList datesOfA = {
                "2011-03-31", "2011-04-01", "2011-04-30",          "2011-04-30 10:30:00", "2011-05-01",
                "2011-12-31", "2012-01-01", "2012-02-28",          "2012-02-29",          "2012-03-01",
                "2013-02-28", "2013-03-01", "2012-02-29T08:00:00",
            };
            for (const QString& date : datesOfA)
                add(bookA, date, QStringLiteral("A ") + date);
            // An empty date text, which no month or day load below is expected to return.
            add(bookA, QString(), QStringLiteral("A without date"));
            for (const QString& date : QStringList{"2011-04-01", "2011-04-30", "2012-02-29"})
                add(bookB, date, QStringLiteral("B ") + date);
        }

        void add(int book, const QString& date, const QString& note)
        {
            // The values land in datee, szflag, people, fangshi, leibie, xiang, jine, shuliang,
            // beizhu and zhangtao, in that order, as storedFieldsAreReadBack confirms by reading
            // them back.
            insertRaw(t.db(), {date, "-", "张三", "现金", "餐饮", "午餐", 1, 1, note, book});
        }
    };

private slots:
    void monthLoad_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("notes");

        // A date with a time of day still belongs to its month, as it does for a year and month test.
        QTest::newRow("April") << 2011 << 4
                               << QStringList{"A 2011-04-01", "A 2011-04-30", "A 2011-04-30 10:30:00"};
        // 2011-03-31 must stay out of April and 2011-04-01 out of March, so the month bounds are
        // exclusive on both sides.
        QTest::newRow("March ends on the 31st") << 2011 << 3 << QStringList{"A 2011-03-31"};
        QTest::newRow("December") << 2011 << 12 << QStringList{"A 2011-12-31"};
        QTest::newRow("January after the year's end") << 2012 << 1 << QStringList{"A 2012-01-01"};
        QTest::newRow("February of a leap year")
            << 2012 << 2 << QStringList{"A 2012-02-28", "A 2012-02-29", "A 2012-02-29T08:00:00"};
        QTest::newRow("February of a common year") << 2013 << 2 << QStringList{"A 2013-02-28"};
        QTest::newRow("month without records") << 2011 << 6 << QStringList{};
        QTest::newRow("year without records") << 2020 << 4 << QStringList{};
        // A month number past 12 is expected to give an empty list like any empty month.
        QTest::newRow("no month 13") << 2011 << 13 << QStringList{};
    }

    void monthLoad()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QStringList, notes);
        Fixture f;
        QCOMPARE(notesOf(f.store.monthRecords(f.bookA, year, month, SortSpec::defaults()).value()), notes);
    }

    void dayLoad_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("notes");

        // A day load matches the stored date text exactly (datee=?), so "2011-04-30 10:30:00" does
        // not equal the day, while the month load's range datee>? AND datee<? does include it.
        QTest::newRow("last of April, not the row with a time of day")
            << QDate(2011, 4, 30) << QStringList{"A 2011-04-30"};
        QTest::newRow("first of May") << QDate(2011, 5, 1) << QStringList{"A 2011-05-01"};
        QTest::newRow("leap day") << QDate(2012, 2, 29) << QStringList{"A 2012-02-29"};
        QTest::newRow("day without records") << QDate(2011, 4, 2) << QStringList{};
        // QDate(2013, 2, 29) is an invalid date, and the load is expected to give an empty list.
        QTest::newRow("no such day") << QDate(2013, 2, 29) << QStringList{};
    }

    void dayLoad()
    {
        QFETCH(QDate, day);
        QFETCH(QStringList, notes);
        Fixture f;
        QCOMPARE(notesOf(f.store.dayRecords(f.bookA, day, SortSpec::defaults()).value()), notes);
    }

    // Book B rows sit on the same dates as book A rows, so a filter that dropped the book would
    // show A's notes here; book 0 was never added and must give empty loads.
    void otherBooksAndUnknownBookShowNothingOfA()
    {
        Fixture f;
        QCOMPARE(notesOf(f.store.monthRecords(f.bookB, 2011, 4, SortSpec::defaults()).value()),
                 QStringList({"B 2011-04-01", "B 2011-04-30"}));
        QCOMPARE(notesOf(f.store.dayRecords(f.bookB, QDate(2012, 2, 29), SortSpec::defaults()).value()),
                 QStringList({"B 2012-02-29"}));
        QVERIFY(f.store.monthRecords(0, 2011, 4, SortSpec::defaults()).value().empty());
        QVERIFY(f.store.dayRecords(0, QDate(2011, 4, 1), SortSpec::defaults()).value().empty());
    }

    void storedFieldsAreReadBack()
    {
        Fixture f;
        // The apostrophe and the percent sign check that text goes into and comes out of the query
        // unchanged.
        const qint64 id = insertRaw(f.t.db(), {"2011-06-15", "+", "O'Brien", "银行", "工资", "月薪", 2500.5,
                                               2, "六月 100%", f.bookA});
        const std::vector<Record> records =
            f.store.monthRecords(f.bookA, 2011, 6, SortSpec::defaults()).value();
        QCOMPARE(records.size(), std::size_t(1));
        const Record& r = records.front();
        QCOMPARE(r.id, id);
        QCOMPARE(r.szflag, QStringLiteral("+"));
        QCOMPARE(r.datee, QDate(2011, 6, 15));
        QCOMPARE(r.people, QStringLiteral("O'Brien"));
        QCOMPARE(r.fangshi, QStringLiteral("银行"));
        QCOMPARE(r.leibie, QStringLiteral("工资"));
        QCOMPARE(r.xiang, QStringLiteral("月薪"));
        QCOMPARE(r.jine, 2500.5);
        QCOMPARE(r.shuliang, 2.0);
        QCOMPARE(r.beizhu, QStringLiteral("六月 100%"));
        QCOMPARE(r.zhangtao, f.bookA);
        // The stored total is price times quantity: 2500.5 × 2 = 5001.
        QCOMPARE(r.zjia, 5001.0);
    }

    void dateWithTimeOfDayShowsItsDay()
    {
        Fixture f;
        const std::vector<Record> records =
            f.store.monthRecords(f.bookA, 2012, 2, SortSpec::defaults()).value();
        // back() relies on the default sort placing the row with a T last among February 2012's
        // three rows, as monthLoad's expected list shows.
        QCOMPARE(records.back().beizhu, QStringLiteral("A 2012-02-29T08:00:00"));
        QCOMPARE(records.back().datee, QDate(2012, 2, 29));
    }

    void periodLoadsSearchTheBookDateIndex_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("search");

        // Book 3 and the dates are only values to bind; the plan is inspected, not the result.
        const RecordCondition month = LedgerStore::monthCondition(3, 2011, 4);
        const RecordCondition day = LedgerStore::dayCondition(3, QDate(2011, 4, 5));
        SortSpec byPerson;
        byPerson.setField(0, QStringLiteral("人员"));
        QTest::newRow("month by date") << LedgerStore::selectStatement(month, SortSpec::defaults())
                                       << month.values << "(zhangtao=? AND datee>? AND datee<?)";
        // Sorting by person must not stop the filter from using the book and date index.
        QTest::newRow("month by person") << LedgerStore::selectStatement(month, byPerson) << month.values
                                         << "(zhangtao=? AND datee>? AND datee<?)";
        QTest::newRow("day") << LedgerStore::selectStatement(day, SortSpec::defaults()) << day.values
                             << "(zhangtao=? AND datee=?)";
    }

    void periodLoadsSearchTheBookDateIndex()
    {
        QFETCH(QString, statement);
        QFETCH(QVariantList, values);
        QFETCH(QString, search);
        Fixture f;
        // The same bound values are passed so that SQLite plans the statement just as the store
        // would run it.
        QSqlQuery plan = f.t.db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + statement, values);
        QStringList details;
        while (plan.next())
            details.append(plan.value(3).toString());
        // On failure the full plan text is printed so the chosen access path can be seen.
        QVERIFY2(details.join('\n').contains(QStringLiteral("USING INDEX shouzhi_book_date ") + search),
                 qPrintable(details.join('\n')));
    }

    void footerSumsOfALoadedMonth()
    {
        TestDatabase t;
        LedgerStore store(t.db());
        const int book = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        // Four flags, "+", "-", "*" and empty, check which rows each footer column counts.
        insertRaw(t.db(), {"2011-04-01", "+", "张三", "银行", "工资", "月薪", 5000, 1, "", book});
        insertRaw(t.db(), {"2011-04-02", "-", "张三", "现金", "餐饮", "午餐", 12.5, 2, "", book});
        insertRaw(t.db(), {"2011-04-03", "*", "张三", "现金", "餐饮", "午餐", 100, 1, "", book});
        insertRaw(t.db(), {"2011-04-04", "", "张三", "现金", "餐饮", "午餐", 7, 3, "", book});
        RecordTableModel model;
        model.setRecords(store.monthRecords(book, 2011, 4, SortSpec::defaults()).value());
        QCOMPARE(model.rowCount(), 4);
        // Only the "+" row counts here: 5000 × 1.
        QCOMPARE(model.sum(RecordTableModel::Shouru), 5000.0);
        // Only the "-" row counts: 12.5 × 2 = 25; the empty-flag row's 7 × 3 is left out.
        QCOMPARE(model.sum(RecordTableModel::Zhichu), 25.0);
        QCOMPARE(model.sum(RecordTableModel::Z), 4975.0);
        // Every row's total counts: 5000 + 25 + 100 + 21 = 5146.
        QCOMPARE(model.sum(RecordTableModel::Zongjia), 5146.0);
        // Row 2 is the "*" row of 2011-04-03 in date order.
        QCOMPARE(model.record(2).zongjia, 100.0);
        // The "*" row has no value in the Shouru column, and the empty-flag row none in Z.
        QVERIFY(!model.value(2, RecordTableModel::Shouru).isValid());
        QVERIFY(!model.value(3, RecordTableModel::Z).isValid());
    }

    void addedRecordIsStoredAsADateAndItsTotal()
    {
        TestDatabase t;
        LedgerStore store(t.db());
        const int book = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        Record r;
        r.szflag = QStringLiteral("-");
        r.datee = QDate(2011, 4, 5);
        r.people = QStringLiteral("it's");
        r.fangshi = QStringLiteral("现金");
        r.leibie = QStringLiteral("餐饮");
        r.xiang = QStringLiteral("午餐");
        r.jine = 2.5;
        r.shuliang = 4;
        r.beizhu = QStringLiteral(" 备注 ");
        r.zhangtao = book;
        r.zjia = 1; // not trusted: the total is worked out from price and quantity
        QVERIFY(store.addRecord(r));
        QVERIFY(r.id > 0);
        // addRecord writes the worked total back into r: 2.5 × 4 = 10.
        QCOMPARE(r.zjia, 10.0);

        QSqlQuery q = t.db().query(QStringLiteral("SELECT datee, zjia, people, beizhu, zhangtao FROM shouzhi "
                                                  "WHERE id = ?"),
                                   {r.id});
        QVERIFY(q.next());
        // The date is stored as plain yyyy-MM-dd text, with no time part.
        QCOMPARE(q.value(0).toString(), QStringLiteral("2011-04-05"));
        QCOMPARE(q.value(1).toDouble(), 10.0);
        QCOMPARE(q.value(2).toString(), QStringLiteral("it's"));
        // Leading and trailing spaces of the note are kept both in storage and on load.
        QCOMPARE(q.value(3).toString(), QStringLiteral(" 备注 "));
        QCOMPARE(q.value(4).toInt(), book);
        QCOMPARE(notesOf(store.dayRecords(book, QDate(2011, 4, 5), SortSpec::defaults()).value()),
                 QStringList{QStringLiteral(" 备注 ")});

        Record undated = r;
        undated.datee = QDate();
        // A record with a null date is refused, and the count of 1 shows nothing was written.
        QVERIFY(!store.addRecord(undated));
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM shouzhi")).toInt(), 1);
    }

    void updateRewritesTheRecord()
    {
        Fixture f;
        Record r = f.store.dayRecords(f.bookA, QDate(2011, 5, 1), SortSpec::defaults()).value().front();
        r.datee = QDate(2011, 6, 2);
        r.szflag = QStringLiteral("+");
        r.jine = 3;
        r.shuliang = 1.5;
        r.beizhu = QStringLiteral("changed");
        QVERIFY(f.store.updateRecord(r));
        // The total is worked out again on update: 3 × 1.5 = 4.5.
        QCOMPARE(r.zjia, 4.5);
        // The record no longer loads on its old day and loads on the new one with the same id.
        QVERIFY(f.store.dayRecords(f.bookA, QDate(2011, 5, 1), SortSpec::defaults()).value().empty());
        const std::vector<Record> moved =
            f.store.dayRecords(f.bookA, QDate(2011, 6, 2), SortSpec::defaults()).value();
        QCOMPARE(moved.size(), std::size_t(1));
        QCOMPARE(moved.front().id, r.id);
        QCOMPARE(moved.front().szflag, QStringLiteral("+"));
        QCOMPARE(moved.front().zjia, 4.5);
        QCOMPARE(f.t.db().scalar(QStringLiteral("SELECT datee FROM shouzhi WHERE id = ?"), {r.id}).toString(),
                 QStringLiteral("2011-06-02"));
    }

    void updateKeepsTheStoredBook()
    {
        Fixture f;
        Record r = f.store.dayRecords(f.bookA, QDate(2011, 5, 1), SortSpec::defaults()).value().front();
        // A row loaded before the record moved to another book must not move it back, nor elsewhere.
        r.zhangtao = f.bookB;
        r.beizhu = QStringLiteral("changed");
        QVERIFY(f.store.updateRecord(r));
        // updateRecord writes the stored book back into r, and the stored row keeps book A.
        QCOMPARE(r.zhangtao, f.bookA);
        QCOMPARE(
            f.t.db()
                .scalar(QStringLiteral("SELECT zhangtao || '|' || beizhu FROM shouzhi WHERE id = ?"), {r.id})
                .toString(),
            QStringLiteral("%1|changed").arg(f.bookA));
        QVERIFY(f.store.dayRecords(f.bookB, QDate(2011, 5, 1), SortSpec::defaults()).value().empty());
    }

    void updateOfADeletedRecordFails()
    {
        Fixture f;
        Record r = f.store.dayRecords(f.bookA, QDate(2011, 5, 1), SortSpec::defaults()).value().front();
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM shouzhi WHERE id = ?"), {r.id}));
        r.beizhu = QStringLiteral("changed");
        // Updating a row that is no longer there fails instead of reporting success for zero
        // changed rows.
        QVERIFY(!f.store.updateRecord(r));
        QCOMPARE(f.store.lastError(), QStringLiteral("该记录已被删除"));
        // 17 fixture rows minus the one deleted leave 16, so the failed update inserted nothing.
        QCOMPARE(f.t.db().scalar(QStringLiteral("SELECT count(*) FROM shouzhi")).toInt(), 16);
    }

    void readErrorHalfWayIsNoEndOfTheRows()
    {
        Fixture f;
        QStringList heard;
        // The handler records each read-failure message so the test can count them.
        f.t.db().setReadFailureHandler([&heard](const QString& message) { heard.append(message); });
        // April of book A reads "A 2011-04-01" and "A 2011-04-30" before the broken row.
        const qint64 third =
            f.t.db()
                .scalar(QStringLiteral("SELECT id FROM shouzhi WHERE beizhu = 'A 2011-04-30 10:30:00'"))
                .toLongLong();
        // From here on, reading zjia of that row fails.
        QVERIFY(failReadsAtRow(f.t.db(), QStringLiteral("shouzhi"), QStringLiteral("zjia"), third));

        // A load that hits the broken row yields no value at all, not the rows read before it.
        QVERIFY(!f.store.monthRecords(f.bookA, 2011, 4, SortSpec::defaults()).has_value());
        QCOMPARE(heard, QStringList{"malformed JSON"});
        QCOMPARE(f.store.lastError(), QStringLiteral("malformed JSON"));
        // A read that does not reach the broken row still ends well.
        QCOMPARE(notesOf(f.store.monthRecords(f.bookA, 2011, 3, SortSpec::defaults()).value()),
                 QStringList{"A 2011-03-31"});
        // The second load did not call the handler again.
        QCOMPARE(heard.size(), 1);
    }

    void deleteById()
    {
        Fixture f;
        const std::vector<Record> april =
            f.store.monthRecords(f.bookA, 2011, 4, SortSpec::defaults()).value();
        QVERIFY(f.store.deleteRecord(april.front().id));
        // Gone already: a delete that finds nothing is no success.
        QVERIFY(!f.store.deleteRecord(april.front().id));
        // This message is read from the database object's lastError, not from the store's.
        QCOMPARE(f.t.db().lastError(), QStringLiteral("该记录已被删除"));
        QCOMPARE(notesOf(f.store.monthRecords(f.bookA, 2011, 4, SortSpec::defaults()).value()),
                 QStringList({"A 2011-04-30", "A 2011-04-30 10:30:00"}));
        QCOMPARE(notesOf(f.store.monthRecords(f.bookB, 2011, 4, SortSpec::defaults()).value()),
                 QStringList({"B 2011-04-01", "B 2011-04-30"}));
    }

    void deletingSeveralIsAllOrNothing()
    {
        Fixture f;
        const std::vector<Record> april =
            f.store.monthRecords(f.bookA, 2011, 4, SortSpec::defaults()).value();
        // The engine refuses to delete the last of them, as a locked or damaged row would.
        QVERIFY(
            f.t.db().execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON shouzhi WHEN old.id = %1 "
                                            "BEGIN SELECT RAISE(ABORT, 'kept'); END")
                                 .arg(april[2].id)));
        // The batch fails, and all three April rows are still there, so the first two deletes were
        // undone too.
        QVERIFY(!f.store.deleteRecords({april[0].id, april[1].id, april[2].id}));
        QCOMPARE(f.store.monthRecords(f.bookA, 2011, 4, SortSpec::defaults()).value().size(), std::size_t(3));

        // Without the guarded row, the same kind of batch succeeds.
        QVERIFY(f.store.deleteRecords({april[0].id, april[1].id}));
        QCOMPARE(notesOf(f.store.monthRecords(f.bookA, 2011, 4, SortSpec::defaults()).value()),
                 QStringList{QStringLiteral("A 2011-04-30 10:30:00")});
    }

    void yearsOfABook()
    {
        Fixture f;
        const int empty = f.t.addBook(QStringLiteral("空"), QStringLiteral("[admin]"));
        // A date with a time of day still names its year, 2009, for book B.
        insertRaw(f.t.db(), {"2009-07-01 12:00:00", "-", "", "", "", "", 1, 1, "", f.bookB});
        // Stored texts that are no dates name no year.
        for (const QString& odd : QStringList{"", "20x1-01-01", "abcd", "0000-01-01", "2x", "2x"})
            insertRaw(f.t.db(), {odd, "-", "", "", "", "", 1, 1, "", f.bookA});
        QCOMPARE(f.store.years(f.bookA), QList<int>({2011, 2012, 2013}));
        insertRaw(f.t.db(), {"3000-01-01", "-", "", "", "", "", 1, 1, "", f.bookA});
        // A year far past the others is still listed and sorted last.
        QCOMPARE(f.store.years(f.bookA), QList<int>({2011, 2012, 2013, 3000}));
        QCOMPARE(f.store.years(f.bookB), QList<int>({2009, 2011, 2012}));
        QCOMPARE(f.store.years(empty), QList<int>());
        // allYears merges the years of every book in ascending order and lists 2011 and 2012 once,
        // though both books have them.
        QCOMPARE(f.store.allYears(), QList<int>({2009, 2011, 2012, 2013, 3000}));
    }
};

// QTEST_GUILESS_MAIN supplies main() with a QCoreApplication, since these tests need no widgets.
QTEST_GUILESS_MAIN(LedgerPeriodsTest)
#include "tst_ledger_periods.moc"
