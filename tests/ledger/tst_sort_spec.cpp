/*
 * Checks how a sort specification of four keys, each a column caption and a direction caption,
 * turns into an SQL order by clause, and how it loads and stores its choices as eight settings.
 * specOf fills every key from two lists. logSettingWrites adds a trigger on updates to the ziduan
 * table so settingWrites can read back, in order, which setting got which text. The last test
 * loads records through LedgerStore with a spec and compares the order of their notes.
 */
#include "RawRecord.h"
#include "TestDatabase.h"
#include "data/Settings.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/SortSpec.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Keys beyond the given lists get an empty field and direction, since QStringList::value returns
// an empty string for an index out of range.
SortSpec specOf(const QStringList& fields, const QStringList& directions)
{
    SortSpec spec;
    for (int i = 0; i < SortSpec::keyCount; ++i) {
        spec.setField(i, fields.value(i));
        spec.setDirection(i, directions.value(i));
    }
    return spec;
}

// Records every settings update in order, so a test sees what was written and when.
void logSettingWrites(Database& db)
{
    // The trigger fires only on UPDATE, so a setting is logged only when its row already exists in
    // ziduan; an insert leaves no entry.
    db.execute(QStringLiteral(
        "CREATE TABLE written (n INTEGER PRIMARY KEY AUTOINCREMENT, ziduan TEXT, neirong TEXT)"));
    db.execute(QStringLiteral("CREATE TRIGGER log_written AFTER UPDATE ON ziduan BEGIN "
                              "INSERT INTO written(ziduan, neirong) VALUES (new.ziduan, new.neirong); END"));
}

QStringList settingWrites(Database& db)
{
    QStringList writes;
    // Ordering by the autoincrement n returns the writes in the order they happened, each as
    // name=text.
    QSqlQuery q = db.query(QStringLiteral("SELECT ziduan, neirong FROM written ORDER BY n"));
    while (q.next())
        writes.append(q.value(0).toString() + QLatin1Char('=') + q.value(1).toString());
    return writes;
}

} // namespace

class SortSpecTest : public QObject
{
    Q_OBJECT
private slots:
    void clause_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("directions");
        QTest::addColumn<QString>("clause");

        const QString asc = SortSpec::ascending();
        const QString desc = SortSpec::descending();
        // With no key set the clause is empty, not a bare ' order by '.
        QTest::newRow("no keys") << QStringList{"", "", "", ""} << QStringList{asc, asc, asc, asc}
                                 << QString();
        // An empty field skips its key, and the kept keys are joined with commas and no blank.
        QTest::newRow("date ascending, a gap, person descending")
            << QStringList{"日期", "", "人员", ""} << QStringList{asc, asc, desc, asc}
            << " order by datee ASC,people DESC";
        QTest::newRow("keys after empty ones still count")
            << QStringList{"", "", "", "备注"} << QStringList{desc, desc, desc, desc}
            << " order by beizhu DESC";
        QTest::newRow("all four keys")
            << QStringList{"帐套", "支付方式", "标记", "数量"} << QStringList{desc, asc, desc, asc}
            << " order by zhangtao DESC,fangshi ASC,szflag DESC,shuliang ASC";
        QTest::newRow("the same column twice")
            << QStringList{"日期", "日期", "", ""} << QStringList{desc, asc, asc, asc}
            << " order by datee DESC,datee ASC";
        // Any direction other than the two captions, here empty or 'up', writes nothing after the
        // column, leaving a trailing blank.
        QTest::newRow("no direction writes none")
            << QStringList{"总价", "单价", "", ""} << QStringList{"", "up", asc, asc}
            << " order by zjia ,jine ";
        // Captions are matched as written: an unlisted caption, raw SQL text and a caption with a
        // leading blank all drop out, so only the fourth key remains.
        QTest::newRow("unknown captions are ignored")
            << QStringList{"金额", "datee; DROP TABLE shouzhi", " 日期", "项目"}
            << QStringList{asc, asc, asc, desc} << " order by xiang DESC";
        // Column names such as id or zjia are not captions, and a trailing blank spoils a caption
        // too, so nothing is left and the clause is empty.
        QTest::newRow("only unknown captions")
            << QStringList{"金额", "id", "类别 ", "zjia"} << QStringList{asc, asc, asc, asc} << QString();
    }

    void clause()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, directions);
        QFETCH(QString, clause);
        QCOMPARE(specOf(fields, directions).clause(), clause);
    }

    void everyCaptionHasItsColumn_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("column");

        // Eleven caption-to-column pairs; each data row is named after its caption.
        const char* const table[][2] = {{"帐套", "zhangtao"},    {"日期", "datee"},  {"人员", "people"},
                                        {"支付方式", "fangshi"}, {"类别", "leibie"}, {"项目", "xiang"},
                                        {"标记", "szflag"},      {"单价", "jine"},   {"数量", "shuliang"},
                                        {"总价", "zjia"},        {"备注", "beizhu"}};
        for (const auto& row : table)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }

    void everyCaptionHasItsColumn()
    {
        QFETCH(QString, caption);
        QFETCH(QString, column);
        QCOMPARE(SortSpec::columnOf(caption), column);
        QVERIFY(SortSpec::fieldCaptions().contains(caption));
        SortSpec spec;
        // Key 1 alone, with key 0 empty, still gives a clause of just this column.
        spec.setField(1, caption);
        spec.setDirection(1, SortSpec::descending());
        QCOMPARE(spec.clause(), QStringLiteral(" order by ") + column + QStringLiteral(" DESC"));
    }

    void boxItems()
    {
        // The field list starts with an empty entry for a key that sorts nothing; a default spec
        // has no keys and every direction is the ascending caption.
        QCOMPARE(SortSpec::fieldCaptions(), QStringList({"", "帐套", "日期", "人员", "支付方式", "类别",
                                                         "项目", "标记", "单价", "数量", "总价", "备注"}));
        QCOMPARE(SortSpec::directionCaptions(), QStringList({"升序", "降序"}));
        QCOMPARE(SortSpec().clause(), QString());
        QCOMPARE(SortSpec().key(3).direction, QStringLiteral("升序"));
    }

    void resetWritesAllEightSettingsInOrder()
    {
        TestDatabase t;
        Settings settings(t.db());
        SortSpec spec = specOf({"人员", "类别", "项目", "备注"}, {"降序", "降序", "降序", "降序"});
        QVERIFY(spec.saveAll(settings));
        // Logging starts after saveAll, so only the writes made by reset are seen.
        logSettingWrites(t.db());

        // reset sets key 0 to the date caption and the other three keys to empty, all ascending,
        // and writes each key's field and then its direction; settings names count keys from 1.
        QVERIFY(spec.reset(settings));
        QCOMPARE(spec.clause(), QStringLiteral(" order by datee ASC"));
        QCOMPARE(settingWrites(t.db()),
                 QStringList({"order_str1=日期", "order1=升序", "order_str2=", "order2=升序",
                              "order_str3=", "order3=升序", "order_str4=", "order4=升序"}));
        // Loading the stored values back gives the same clause, so reset persisted them.
        SortSpec reloaded;
        reloaded.load(settings);
        QCOMPARE(reloaded.clause(), QStringLiteral(" order by datee ASC"));
    }

    void aChangedBoxWritesOnlyItsSetting()
    {
        TestDatabase t;
        Settings settings(t.db());
        logSettingWrites(t.db());
        SortSpec spec = SortSpec::defaults();
        // Key index 2 maps to the settings order_str3 and order3, and each save writes only its
        // own one.
        spec.setField(2, QStringLiteral("总价"));
        QVERIFY(spec.saveField(settings, 2));
        spec.setDirection(2, SortSpec::descending());
        QVERIFY(spec.saveDirection(settings, 2));
        // Index 4 is past the four keys, so saveField fails and writes nothing.
        QVERIFY(!spec.saveField(settings, 4));
        QCOMPARE(settingWrites(t.db()), QStringList({"order_str3=总价", "order3=降序"}));
    }

    void loadsTheStoredChoices()
    {
        TestDatabase t;
        Settings settings(t.db());
        // A fresh database already holds settings that sort by date ascending.
        SortSpec delivered;
        delivered.load(settings);
        QCOMPARE(delivered.clause(), QStringLiteral(" order by datee ASC"));

        settings.setValue(QStringLiteral("order_str1"), QStringLiteral("金额"));
        settings.setValue(QStringLiteral("order_str2"), QStringLiteral("总价"));
        settings.setValue(QStringLiteral("order2"), QStringLiteral("降序"));
        settings.setValue(QStringLiteral("order_str3"), QStringLiteral("人员"));
        settings.setValue(QStringLiteral("order3"), QStringLiteral("sideways"));
        // With the order4 row gone, loading gives key 3 an empty direction.
        t.db().execute(QStringLiteral("DELETE FROM ziduan WHERE ziduan = 'order4'"));
        settings.setValue(QStringLiteral("order_str4"), QStringLiteral("备注"));

        SortSpec spec;
        spec.load(settings);
        // Stored texts come back as they are, for the boxes to select or not.
        QCOMPARE(spec.key(0).field, QStringLiteral("金额"));
        QCOMPARE(spec.key(2).direction, QStringLiteral("sideways"));
        QCOMPARE(spec.key(3).direction, QString());
        // Key 0's unknown caption drops out; then total descending, and person and note whose
        // 'sideways' and missing directions write nothing after the column.
        QCOMPARE(spec.clause(), QStringLiteral(" order by zjia DESC,people ,beizhu "));
    }

    void ordersTheLoadedRecords_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("directions");
        QTest::addColumn<QStringList>("notes");

        // Totals are 30, 5, 40 and 15 for n1 to n4, price times quantity, so descending gives n3,
        // n1, n4, n2.
        QTest::newRow("total descending")
            << QStringList{"总价"} << QStringList{"降序"} << QStringList{"n3", "n1", "n4", "n2"};
        // The book key sorts by the book's id: first (n1, n3) before second (n2, n4), and within
        // each book the later date comes first.
        QTest::newRow("book id, not name, then date descending")
            << QStringList{"帐套", "日期"} << QStringList{"升序", "降序"}
            << QStringList{"n3", "n1", "n2", "n4"};
        // The expected order needs names compared without case: Ann and ann tie and price 30
        // before 20 puts n1 before n3, then Bob at 10 before bob at 5.
        QTest::newRow("person then unit price descending")
            << QStringList{"人员", "单价"} << QStringList{"升序", "降序"}
            << QStringList{"n1", "n3", "n4", "n2"};
        // '-' sorts after '+', so descending puts the three '-' rows first in price order 5, 10,
        // 30, then n3; keys 1 and 2 are empty and skipped.
        QTest::newRow("sign descending, then unit price in the last key")
            << QStringList{"标记", "", "", "单价"} << QStringList{"降序", "", "", "升序"}
            << QStringList{"n2", "n4", "n1", "n3"};
    }

    void ordersTheLoadedRecords()
    {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, directions);
        QFETCH(QStringList, notes);
        TestDatabase t;
        LedgerStore store(t.db());
        // Ids in the opposite order of the names, so a sort by name would differ.
        const int first = t.addBook(QStringLiteral("乙"), QStringLiteral("[admin]"));
        const int second = t.addBook(QStringLiteral("甲"), QStringLiteral("[admin]"));
        insertRaw(t.db(), {"2011-04-02", "-", "Ann", "现金", "餐饮", "午餐", 30, 1, "n1", first});
        insertRaw(t.db(), {"2011-04-03", "-", "bob", "现金", "餐饮", "午餐", 5, 1, "n2", second});
        insertRaw(t.db(), {"2011-04-04", "+", "ann", "现金", "餐饮", "午餐", 20, 2, "n3", first});
        insertRaw(t.db(), {"2011-04-01", "-", "Bob", "现金", "餐饮", "午餐", 10, 1.5, "n4", second});
        QCOMPARE(notesOf(store.records(RecordCondition(), specOf(fields, directions)).value()), notes);
    }
};

QTEST_GUILESS_MAIN(SortSpecTest)
#include "tst_sort_spec.moc"
