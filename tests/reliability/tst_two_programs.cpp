// Two programs on one database file: one enters, edits and deletes records of one book while the
// other reads, filters, sums and saves batches of records into another book. Neither may meet an
// unhandled lock, and every row must be as its writer left it.
#include "analysis/store/AnalysisStore.h"
#include "data/Database.h"
#include "data/Record.h"
#include "data/Schema.h"
#include "data/Transaction.h"
#include "ledger/store/LedgerFilter.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/SortSpec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// These ids match the zhangtao rows inserted before the programs start. Each program writes only
// to its own book.
constexpr int writerBook = 1;
constexpr int readerBook = 2;
constexpr int writerSteps = 1500;
constexpr int batchSize = 200;

// Builds the same record for the same number: '+' every third number, dates over all months and
// days 1–28, and an amount equal to the number. For example, 13 gives '-', month 2, day 14 and
// amount 13. The note carries single quotes.
Record record(int book, int number)
{
    Record r;
    r.szflag = number % 3 ? QStringLiteral("-") : QStringLiteral("+");
    r.datee = QDate(2025, 1 + number % 12, 1 + number % 28);
    r.people = QStringLiteral("张三");
    r.jine = number;
    r.shuliang = 1;
    r.beizhu = QStringLiteral("第%1条 'x'").arg(number);
    r.zhangtao = book;
    return r;
}

// Every failure goes to stderr, which the test requires to be empty.
int fail(const char* what, Database& db)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(db.lastError()));
    return 1;
}

// Writes "id<TAB>note<TAB>price" of every record it leaves, to `model`.
int runWriter(const QString& path, const QString& model)
{
    Database db;
    if (!db.open(path))
        return fail("open", db);
    LedgerStore ledger(db);
    QMap<qint64, Record> live;
    // A fixed seed makes the same records be picked on every run.
    QRandomGenerator random(7);
    for (int step = 1; step <= writerSteps; ++step) {
        Record r = record(writerBook, step);
        if (!ledger.addRecord(r))
            return fail("add", db);
        // live is keyed by r.id as addRecord left it.
        live.insert(r.id, r);
        if (step % 4 == 0) {
            // Every fourth step raises a random live record's amount by 1000. The map's own copy
            // is changed, so the model matches what was saved.
            Record& changed = live[live.keys().at(int(random.bounded(quint32(live.size()))))];
            changed.jine += 1000;
            if (!ledger.updateRecord(changed))
                return fail("update", db);
        }
        // Every seventh step deletes a random live record; the map cannot be empty here because a
        // record was just added. 1500 steps make 214 deletions.
        if (step % 7 == 0) {
            const qint64 id = live.keys().at(int(random.bounded(quint32(live.size()))));
            if (!ledger.deleteRecord(id))
                return fail("delete", db);
            live.remove(id);
        }
    }
    QFile out(model);
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    // QMap iterates in ascending id, the same order as the final check's ORDER BY id.
    for (const Record& r : live)
        out.write(QStringLiteral("%1\t%2\t%3\n").arg(r.id).arg(r.beizhu).arg(r.jine).toUtf8());
    return 0;
}

// Reads and sums while the writer works, and saves batches of records as an import does; prints
// how many batches it saved.
int runReader(const QString& path, const QString& writerDone)
{
    Database db;
    if (!db.open(path))
        return fail("open", db);
    LedgerStore ledger(db);
    AnalysisStore analysis(db);
    int batches = 0;
    // Keeps going until the done file exists and at least 20 rounds have run. At least four
    // batches are therefore saved, at rounds 0, 5, 10 and 15.
    for (int round = 0; !QFile::exists(writerDone) || round < 20; ++round) {
        if (!ledger.monthRecords(writerBook, 2025, 1 + round % 12, SortSpec()))
            return fail("month", db);
        LedgerFilter filter;
        filter.bookId = writerBook;
        // The filter text has single quotes, like every note the writer saves.
        filter.beizhu = QStringLiteral("'x'");
        if (!ledger.filteredRecords(filter, SortSpec()))
            return fail("filter", db);
        if (!analysis.months(Owner{writerBook, {}}, 2025))
            return fail("sums", db);
        if (round % 5 == 0) {
            // Each batch of 200 inserts runs in one transaction, holding the write lock while the
            // writer is also trying to write.
            Transaction transaction(db);
            if (!transaction.isActive())
                return fail("begin", db);
            for (int i = 0; i < batchSize; ++i) {
                Record r = record(readerBook, batches * batchSize + i);
                if (!ledger.addRecord(r))
                    return fail("batch", db);
            }
            if (!transaction.commit())
                return fail("commit", db);
            ++batches;
        }
    }
    std::printf("batches %d\n", batches);
    return 0;
}

} // namespace

class TwoProgramsTest : public QObject
{
    Q_OBJECT

private slots:
    void writerAndReaderShareTheFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("file60.dat"));
        QString error;
        QVERIFY2(Schema::createDatabase(path, &error), qPrintable(error));
        {
            Database db;
            QVERIFY(db.open(path));
            QVERIFY(db.execute(
                QStringLiteral("INSERT INTO zhangtao(id, name, quanxian) VALUES (1, '家庭', '[admin]')")));
            QVERIFY(db.execute(
                QStringLiteral("INSERT INTO zhangtao(id, name, quanxian) VALUES (2, '小店', '[admin]')")));
        }
        const QString model = folder.filePath(QStringLiteral("model.txt"));
        const QString done = folder.filePath(QStringLiteral("writer.done"));
        QProcess writer;
        QProcess reader;
        // The reader starts first, so it is already reading when the writer begins.
        reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--reader"), path, done});
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--writer"), path, model});
        QVERIFY(writer.waitForFinished(240000));
        // Creating the done file tells the reader the writer has finished; the reader still
        // completes at least 20 rounds.
        QFile(done).open(QIODevice::WriteOnly);
        QVERIFY(reader.waitForFinished(240000));
        QCOMPARE(writer.readAllStandardError(), QByteArray());
        QCOMPARE(reader.readAllStandardError(), QByteArray());
        QCOMPARE(writer.exitCode(), 0);
        QCOMPARE(reader.exitCode(), 0);
        const QByteArray readerOutput = reader.readAllStandardOutput();
        QVERIFY(readerOutput.startsWith("batches "));
        // The count follows the eight characters of "batches ".
        const int batches = readerOutput.mid(8).trimmed().toInt();
        QVERIFY(batches > 0);

        Database db;
        QVERIFY(db.open(path));
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QFile expected(model);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty piece after the final newline.
        QStringList written =
            QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList stored;
        QSqlQuery rows =
            db.query(QStringLiteral("SELECT id, beizhu, jine FROM shouzhi WHERE zhangtao = 1 ORDER BY id"));
        while (rows.next())
            stored.append(QStringLiteral("%1\t%2\t%3")
                              .arg(rows.value(0).toLongLong())
                              .arg(rows.value(1).toString())
                              .arg(rows.value(2).toDouble()));
        QVERIFY(db.readCompleted(rows));
        // 1500 records minus 214 deletions leaves 1286 rows in the writer's book.
        QCOMPARE(stored.size(), writerSteps - writerSteps / 7);
        QCOMPARE(stored, written);
        // Every batch the reader reported must be present in full.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM shouzhi WHERE zhangtao = 2")).toInt(),
                 batches * batchSize);
        std::printf("rows checked: %lld by the writer, %d in %d batches by the reader\n",
                    static_cast<long long>(stored.size()), batches * batchSize, batches);
    }
};

// The binary doubles as both child programs. --writer and --reader take the database path and then
// the model file or the done file; with neither, the test runs.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == QLatin1String("--writer"))
        return runWriter(arguments.value(2), arguments.value(3));
    if (arguments.value(1) == QLatin1String("--reader"))
        return runReader(arguments.value(2), arguments.value(3));
    TwoProgramsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_two_programs.moc"
