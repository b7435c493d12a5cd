/*
 * Checks that a model over ledger records exposes sixteen columns in a fixed order, works out the
 * total and the sign-dependent income, expenditure and balance columns from each record, and sums
 * them. makeRecord builds rows that differ only in id, sign, unit price and quantity, so each
 * expected sum can be traced by hand. The later tests check which Qt model signals appendRecord,
 * removeRows, replaceRecord and setRecords emit, and that rows and sums stay in step after each
 * change.
 */
#include "ledger/store/RecordTableModel.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Every field but the ones passed in is fixed, and zjia is set to jine times shuliang, so rows
// differ only by id, sign and amounts; the note carries the id.
Record makeRecord(qint64 id, const QString& sign, double jine, double shuliang)
{
    Record r;
    r.id = id;
    r.szflag = sign;
    r.datee = QDate(2011, 4, 5);
    r.people = QStringLiteral("张三");
    r.fangshi = QStringLiteral("现金");
    r.leibie = QStringLiteral("餐饮");
    r.xiang = QStringLiteral("午餐");
    r.jine = jine;
    r.shuliang = shuliang;
    r.beizhu = QStringLiteral("note %1").arg(id);
    r.zhangtao = 7;
    r.zjia = jine * shuliang;
    return r;
}

} // namespace

class RecordTableModelTest : public QObject
{
    Q_OBJECT
private slots:
    void fieldsInGridOrder()
    {
        RecordTableModel model;
        QCOMPARE(model.fieldNames(),
                 QStringList({"id", "zhangtao", "datee", "people", "fangshi", "leibie", "xiang", "szflag",
                              "jine", "shuliang", "zongjia", "beizhu", "shouru", "zhichu", "z", "zjia"}));
        QCOMPARE(model.columnCount(), 16);
        // fieldNames lists the columns in enum order, so fieldIndex of a name equals the matching
        // enum value, as checked here for zongjia.
        QCOMPARE(model.fieldIndex(QStringLiteral("zongjia")), int(RecordTableModel::Zongjia));
    }

    void rawValuesOfAnExpenditure()
    {
        RecordTableModel model;
        model.setRecords({makeRecord(41, QStringLiteral("-"), 2.5, 4)});
        // 2.5 times 4 gives a total of 10; with sign '-' it lands in zhichu, z holds its negative
        // -10, and shouru holds no value at all rather than 0.
        QCOMPARE(model.value(0, RecordTableModel::Id), QVariant(qint64(41)));
        QCOMPARE(model.value(0, RecordTableModel::Zhangtao), QVariant(7));
        QCOMPARE(model.value(0, RecordTableModel::Datee), QVariant(QDate(2011, 4, 5)));
        QCOMPARE(model.value(0, RecordTableModel::People), QVariant(QStringLiteral("张三")));
        QCOMPARE(model.value(0, RecordTableModel::Szflag), QVariant(QStringLiteral("-")));
        QCOMPARE(model.value(0, RecordTableModel::Jine), QVariant(2.5));
        QCOMPARE(model.value(0, RecordTableModel::Shuliang), QVariant(4.0));
        QCOMPARE(model.value(0, RecordTableModel::Zongjia), QVariant(10.0));
        QCOMPARE(model.value(0, RecordTableModel::Zhichu), QVariant(10.0));
        QCOMPARE(model.value(0, RecordTableModel::Z), QVariant(-10.0));
        QVERIFY(!model.value(0, RecordTableModel::Shouru).isValid());
        // RawValueRole through data() yields the same number as value(), here the total of 10.
        QCOMPARE(model.data(model.index(0, RecordTableModel::Zongjia), RowModel::RawValueRole),
                 QVariant(10.0));
        // A row past the end gives an invalid QVariant.
        QVERIFY(!model.value(1, RecordTableModel::Id).isValid());
    }

    void signsOtherThanMinusAndPlusCountInNoSum_data()
    {
        QTest::addColumn<QStringList>("signs");
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expenditure");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("totals");

        // Amounts are 10, 20, 40, 80 ... so each sum tells which rows it took.
        QTest::newRow("income and expenditure")
            << QStringList{"+", "-", "+", "-"} << 50.0 << 100.0 << -50.0 << 150.0;
        // Signs are compared as written: ' -' and '+ ' with blanks count as neither, yet every row
        // still adds to the totals, 10+20+40+80 = 150.
        QTest::newRow("odd signs only") << QStringList{"x", "", " -", "+ "} << 0.0 << 0.0 << 0.0 << 150.0;
        // Only '-' (10) and '+' (40) count here: income 40, expenditure 10, balance 40 - 10 = 30.
        QTest::newRow("odd signs mixed in")
            << QStringList{"-", "=", "+", "收"} << 40.0 << 10.0 << 30.0 << 150.0;
        QTest::newRow("no rows") << QStringList{} << 0.0 << 0.0 << 0.0 << 0.0;
    }

    void signsOtherThanMinusAndPlusCountInNoSum()
    {
        QFETCH(QStringList, signs);
        QFETCH(double, income);
        QFETCH(double, expenditure);
        QFETCH(double, balance);
        QFETCH(double, totals);

        std::vector<Record> records;
        double amount = 10;
        for (const QString& sign : signs) {
            // Unit price amount/2 times quantity 2 gives a total equal to amount, so the totals
            // are 10, 20, 40, 80 in row order, with ids starting at 1.
            records.push_back(makeRecord(qint64(records.size() + 1), sign, amount / 2, 2));
            amount *= 2;
        }
        RecordTableModel model;
        model.setRecords(std::move(records));
        QCOMPARE(model.sum(RecordTableModel::Shouru), income);
        QCOMPARE(model.sum(RecordTableModel::Zhichu), expenditure);
        QCOMPARE(model.sum(RecordTableModel::Z), balance);
        QCOMPARE(model.sum(RecordTableModel::Zongjia), totals);
        // zjia comes from makeRecord while zongjia is worked out by the model; both are price
        // times quantity, so both reach 150.
        QCOMPARE(model.sum(RecordTableModel::Zjia), totals);
        // The direct sums agree with the generic one over the raw values.
        QCOMPARE(model.sum(RecordTableModel::Z), model.RowModel::sum(RecordTableModel::Z));
        // A text column sums to 0.
        QCOMPARE(model.sum(RecordTableModel::People), 0.0);
    }

    void appendSignalsAndComputesTheNewRow()
    {
        RecordTableModel model;
        model.setRecords(
            {makeRecord(1, QStringLiteral("-"), 3, 1), makeRecord(2, QStringLiteral("+"), 8, 1)});
        QSignalSpy aboutToInsert(&model, &QAbstractItemModel::rowsAboutToBeInserted);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        Record added = makeRecord(3, QStringLiteral("+"), 1.5, 3);
        added.zongjia = 999; // stale computed fields are worked out again
        model.appendRecord(added);

        QCOMPARE(aboutToInsert.count(), 1);
        QCOMPARE(inserted.count(), 1);
        // rowsInserted carries parent, first and last, so first = last = 2 means exactly the new
        // third row.
        QCOMPARE(inserted.first().at(1).toInt(), 2);
        QCOMPARE(inserted.first().at(2).toInt(), 2);
        QCOMPARE(model.rowCount(), 3);
        // 1.5 times 3 is 4.5, replacing the stale 999; as a '+' row it brings income to 8 + 4.5 =
        // 12.5, and the balance to 12.5 - 3 = 9.5.
        QCOMPARE(model.record(2).zongjia, 4.5);
        QCOMPARE(model.value(2, RecordTableModel::Shouru), QVariant(4.5));
        QCOMPARE(model.sum(RecordTableModel::Shouru), 12.5);
        QCOMPARE(model.sum(RecordTableModel::Z), 9.5);
        QCOMPARE(model.rowOfId(3), 2);
    }

    void removeSignalsAndKeepsTheOtherRows()
    {
        RecordTableModel model;
        model.setRecords({makeRecord(1, QStringLiteral("-"), 1, 1), makeRecord(2, QStringLiteral("-"), 2, 1),
                          makeRecord(3, QStringLiteral("-"), 4, 1),
                          makeRecord(4, QStringLiteral("-"), 8, 1)});
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        // Removing two rows from row 1 drops ids 2 and 3, leaving amounts 1 and 8, so expenditure
        // is 9 and id 2 is no longer found.
        QVERIFY(model.removeRows(1, 2));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().at(1).toInt(), 1);
        QCOMPARE(removed.first().at(2).toInt(), 2);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.record(0).id, qint64(1));
        QCOMPARE(model.record(1).id, qint64(4));
        QCOMPARE(model.sum(RecordTableModel::Zhichu), 9.0);
        QCOMPARE(model.rowOfId(2), -1);

        // Each of these is refused without a signal: rows 1 and 2 of a two-row model run past the
        // end, the start is negative, or the count is 0.
        QVERIFY(!model.removeRows(1, 2));
        QVERIFY(!model.removeRows(-1, 1));
        QVERIFY(!model.removeRows(0, 0));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.rowCount(), 2);
    }

    void replaceSignalsTheWholeRow()
    {
        RecordTableModel model;
        model.setRecords(
            {makeRecord(1, QStringLiteral("-"), 5, 1), makeRecord(2, QStringLiteral("-"), 6, 1)});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // Row 1 turns from a '-' of 6 into a '+' of 6 times 2 = 12, so income is 12, expenditure
        // keeps row 0's 5, and the balance is 12 - 5 = 7.
        model.replaceRecord(1, makeRecord(2, QStringLiteral("+"), 6, 2));
        QCOMPARE(changed.count(), 1);
        // One dataChanged spans the whole row, from column 0 to the last column Zjia.
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(1, 0));
        QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1, RecordTableModel::Zjia));
        QCOMPARE(model.sum(RecordTableModel::Shouru), 12.0);
        QCOMPARE(model.sum(RecordTableModel::Zhichu), 5.0);
        QCOMPARE(model.sum(RecordTableModel::Z), 7.0);

        // Row 2 does not exist in a two-row model, so nothing is replaced and no signal is sent.
        model.replaceRecord(2, makeRecord(3, QStringLiteral("+"), 1, 1));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.rowCount(), 2);
    }

    void setRecordsResets()
    {
        RecordTableModel model;
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setRecords({makeRecord(1, QStringLiteral("+"), 5, 1)});
        // Even an empty list resets the model, so two calls give two modelReset signals and the
        // sums fall back to 0.
        model.setRecords({});
        QCOMPARE(reset.count(), 2);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.sum(RecordTableModel::Shouru), 0.0);
    }
};

QTEST_GUILESS_MAIN(RecordTableModelTest)
#include "tst_record_table_model.moc"
