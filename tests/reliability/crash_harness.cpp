// Kills a child process in the middle of each record-changing operation and checks what it left:
// the database must be sound and hold either the state before or the state after the operation,
// never a mix. Half the trials kill after a random delay, half from inside the operation at a
// random step of the database engine.
//   fenwyx_crash_harness [--trials N] [--seed S] [OPERATION...]
#include "CrashOperations.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The engine calls the progress handler every this many virtual machine steps.
constexpr int stepsPerCall = 64;

// Counts progress-handler calls in this process. killAt is the call on which the process kills
// itself. Calls start at 1, so a killAt of 0 never matches and calibration only counts.
struct StepCounter
{
    qint64 calls = 0;
    qint64 killAt = 0;
};

// Returning 0 lets the engine go on; a nonzero return would make SQLite interrupt the statement
// instead of crashing. SIGKILL cannot be caught, so no destructor, rollback or flush runs and the
// file is left as a real crash leaves it.
int countStep(void* data)
{
    auto* counter = static_cast<StepCounter*>(data);
    if (++counter->calls == counter->killAt)
        std::raise(SIGKILL);
    return 0;
}

// A digest when the file opened and passed every check; otherwise an empty digest and the reason.
struct Snapshot
{
    QByteArray digest;
    QString problem;
};

// Every row of every table, in table and rowid order, with each value's type.
Snapshot snapshotOf(const QString& path)
{
    Database db;
    if (!db.open(path))
        return {{}, db.lastError()};
    // A file that fails SQLite's own integrity check is reported before any row is hashed.
    if (db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        return {{}, QStringLiteral("integrity_check failed")};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QSqlQuery tables =
        db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList names;
    while (tables.next())
        names.append(tables.value(0).toString());
    for (const QString& table : names) {
        hash.addData(table.toUtf8());
        // Table names come from sqlite_master and are double-quoted so that any name still forms a
        // valid statement.
        QSqlQuery rows = db.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
        while (rows.next()) {
            for (int c = 0; c < rows.record().count(); ++c) {
                const QVariant value = rows.value(c);
                // The type id before each value keeps an integer 1 apart from the text "1". The
                // 0x1f separator after each value keeps "ab","c" apart from "a","bc".
                hash.addData(QByteArray::number(value.typeId()) + ':' + value.toString().toUtf8() + '\x1f');
            }
            // The 0x1e separator closes each row, so a value cannot shift to a neighbouring row
            // without changing the digest.
            hash.addData(QByteArrayView("\x1e"));
        }
        // When readCompleted reports false, the snapshot carries the error and no digest, so the
        // trial counts as damaged rather than matching a partial hash.
        if (!db.readCompleted(rows))
            return {{}, db.lastError()};
    }
    return {hash.result(), {}};
}

// The database and the diary documents beside it, as they were before the operation.
bool copyFresh(const QString& from, const QString& to)
{
    // A killed child's -wal and -shm files must go, or a stale write-ahead log beside the fresh
    // copy could be replayed onto it. QFile::copy does not overwrite, so the main file is removed
    // too.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(to + QString::fromUtf8(suffix));
    // Documents an earlier run wrote into the files folder could otherwise satisfy or spoil the
    // operation's check.
    QDir(QFileInfo(to).absolutePath() + QStringLiteral("/files")).removeRecursively();
    return QFile::copy(from, to);
}

// Empty when the operation has no check; otherwise opens the file afresh and runs the check
// against the folder holding it.
QString checkBeyondTheDatabase(const CrashOperations::Operation& operation, const QString& path)
{
    if (!operation.check)
        return {};
    Database db;
    if (!db.open(path))
        return db.lastError();
    return operation.check(db, QFileInfo(path).absolutePath());
}

// Arguments are the operation name, the database path and the kill point. Exit 3 means setup
// failed, 4 that the store refused the operation and 0 success. A killAt of 0 installs no handler,
// leaving the killing to the parent's timer.
int runChild(const QStringList& arguments)
{
    const CrashOperations::Operation* operation = CrashOperations::find(arguments.value(0));
    Database db;
    if (!operation || !db.open(arguments.value(1)))
        return 3;
    StepCounter counter;
    counter.killAt = arguments.value(2).toLongLong();
    if (counter.killAt > 0)
        sqlite3_progress_handler(db.sqliteHandle(), stepsPerCall, countStep, &counter);
    // Flushing "ready" after the open makes the parent start its delay only when the operation is
    // about to run, not during process start-up.
    std::printf("ready\n");
    std::fflush(stdout);
    return operation->run(db, QFileInfo(arguments.value(1)).absolutePath()) ? 0 : 4;
}

// One uncrashed run of an operation: the digests before and after, how many progress calls it made
// and how long it took. These bound the random kill points.
struct Calibration
{
    QByteArray before;
    QByteArray after;
    qint64 steps = 0;
    qint64 microseconds = 0;
};

// Fails unless the run succeeds, passes its own check and changes the digest. If the digest did
// not change, every trial would match both 'before' and 'after'.
bool calibrate(const CrashOperations::Operation& operation, const QString& base, const QString& work,
               Calibration* result)
{
    result->before = snapshotOf(base).digest;
    if (!copyFresh(base, work))
        return false;
    {
        // This block ends db's lifetime before the work file is snapshotted and checked through
        // new connections.
        Database db;
        if (!db.open(work))
            return false;
        StepCounter counter;
        sqlite3_progress_handler(db.sqliteHandle(), stepsPerCall, countStep, &counter);
        QElapsedTimer timer;
        timer.start();
        if (!operation.run(db, QFileInfo(work).absolutePath())) {
            std::fprintf(stderr, "%s failed: %s\n", qPrintable(operation.name), qPrintable(db.lastError()));
            return false;
        }
        result->microseconds = timer.nsecsElapsed() / 1000;
        result->steps = counter.calls;
    }
    result->after = snapshotOf(work).digest;
    if (const QString problem = checkBeyondTheDatabase(operation, work); !problem.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(operation.name), qPrintable(problem));
        return false;
    }
    return !result->before.isEmpty() && !result->after.isEmpty() && result->before != result->after;
}

// before, after, mixed and damaged classify each counted trial. killed counts crash exits.
// childFailed counts copy failures and children that ended normally with a nonzero code.
struct Outcomes
{
    int trials = 0;
    int killed = 0;
    int before = 0;
    int after = 0;
    int mixed = 0;
    int damaged = 0;
    int childFailed = 0;
};

Outcomes runTrials(const CrashOperations::Operation& operation, const QString& base, const QString& work,
                   const Calibration& calibration, int trials, QRandomGenerator& random)
{
    Outcomes outcomes;
    for (int trial = 0; trial < trials; ++trial) {
        if (!copyFresh(base, work)) {
            ++outcomes.childFailed;
            continue;
        }
        // Even trials are killed by the parent's timer, odd ones by the child's own progress
        // handler.
        const bool fromInside = trial % 2 == 1;
        const qint64 killAt =
            fromInside ? 1 + qint64(random.bounded(quint64(qMax<qint64>(1, calibration.steps)))) : 0;
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), operation.name, work, QString::number(killAt)});
        bool ready = false;
        // Output may arrive in pieces, so reading repeats until "ready" shows up or 30 seconds
        // pass without data.
        while (!ready && child.waitForReadyRead(30000))
            ready = child.readAll().contains("ready");
        if (ready && !fromInside) {
            // The delay runs from 0 to 1.2 times the measured duration. 5000 µs gives
            // bounded(6001), up to 6000 µs, so some kills land after the operation ended and must
            // leave the 'after' state.
            QThread::usleep(random.bounded(quint64(calibration.microseconds * 12 / 10 + 1)));
            child.kill();
        }
        // A child whose kill point was never reached, or that finished before the timer, ends
        // normally here.
        child.waitForFinished(120000);
        ++outcomes.trials;
        // Both QProcess::kill() and the self-raised SIGKILL end in CrashExit.
        const bool killed = child.exitStatus() == QProcess::CrashExit;
        if (killed)
            ++outcomes.killed;
        else if (child.exitCode() != 0)
            ++outcomes.childFailed;
        // Damage is checked first. A sound file must then match one calibrated digest exactly;
        // anything else is a mix.
        Snapshot snapshot = snapshotOf(work);
        if (snapshot.problem.isEmpty())
            snapshot.problem = checkBeyondTheDatabase(operation, work);
        if (!snapshot.problem.isEmpty()) {
            ++outcomes.damaged;
            std::fprintf(stderr, "%s trial %d: %s\n", qPrintable(operation.name), trial,
                         qPrintable(snapshot.problem));
        } else if (snapshot.digest == calibration.before) {
            ++outcomes.before;
        } else if (snapshot.digest == calibration.after) {
            ++outcomes.after;
        } else {
            ++outcomes.mixed;
            std::fprintf(stderr, "%s trial %d: neither the state before nor after\n",
                         qPrintable(operation.name), trial);
        }
    }
    return outcomes;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // The harness starts itself with --child as each trial's process.
    if (arguments.value(0) == QLatin1String("--child"))
        return runChild(arguments.mid(1));

    int trials = 20;
    // The seed is printed below so that a failing run can be repeated with --seed.
    quint32 seed = QRandomGenerator::system()->generate();
    QStringList chosen;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--trials"))
            trials = arguments.value(++i).toInt();
        else if (arguments[i] == QLatin1String("--seed"))
            seed = arguments.value(++i).toUInt();
        else
            chosen.append(arguments[i]);
    }
    QRandomGenerator random(seed);
    for (const QString& name : chosen) {
        if (!CrashOperations::find(name)) {
            std::fprintf(stderr, "no operation %s\n", qPrintable(name));
            return 2;
        }
    }

    // The temporary directory and all its files are deleted when folder goes out of scope at the
    // end of main.
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("base.dat"));
    const QString work = folder.filePath(QStringLiteral("file60.dat"));
    QString error;
    // The sample is built once into base, and every calibration and trial starts from a copy of
    // it.
    if (!Schema::createDatabase(base, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    {
        Database db;
        if (!db.open(base) || !CrashOperations::fillSample(db, &error)) {
            std::fprintf(stderr, "sample: %s %s\n", qPrintable(db.lastError()), qPrintable(error));
            return 2;
        }
    }

    std::printf("seed %u, %d trials per operation\n", seed, trials);
    std::printf("%-14s %7s %7s %7s %7s %7s %8s %9s\n", "operation", "trials", "killed", "before", "after",
                "mixed", "damaged", "op time");
    bool sound = true;
    for (const CrashOperations::Operation& operation : CrashOperations::all()) {
        if (!chosen.isEmpty() && !chosen.contains(operation.name))
            continue;
        Calibration calibration;
        if (!calibrate(operation, base, work, &calibration)) {
            std::fprintf(stderr, "%s: cannot measure the operation\n", qPrintable(operation.name));
            sound = false;
            continue;
        }
        const Outcomes o = runTrials(operation, base, work, calibration, trials, random);
        std::printf("%-14s %7d %7d %7d %7d %7d %8d %7.1fms\n", qPrintable(operation.name), o.trials, o.killed,
                    o.before, o.after, o.mixed, o.damaged, calibration.microseconds / 1000.0);
        // o.trials falls short of trials when a copy failed, because those trials are skipped
        // before being counted.
        sound = sound && o.mixed == 0 && o.damaged == 0 && o.childFailed == 0 && o.trials == trials;
    }
    std::printf(sound ? "every trial left the state before or after\n" : "FAILED\n");
    // 0 when every trial was sound, 1 otherwise; setup errors returned 2 above.
    return sound ? 0 : 1;
}
