#include "TestDatabase.h"
#include "data/Transaction.h"

#include <QSqlQuery>
#include <QTest>

// The connection's promises: a failed COMMIT never leaves a transaction open behind the user's
// back, write transactions hold the write lock from their first statement, and the last error
// always belongs to the last statement.
class DatabaseTest : public QObject
{
    Q_OBJECT

    // A second program on the same file.
    struct OtherProgram
    {
        explicit OtherProgram(const QString& path)
        {
            QVERIFY(db.open(path));
            // Fail at once instead of waiting for the first program.
            QVERIFY(db.execute(QStringLiteral("PRAGMA busy_timeout = 50")));
        }
        int count(const QString& table)
        {
            return db.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toInt();
        }
        Database db;
    };

private slots:
    void failedCommitRollsBackAndLeavesTheConnectionUsable()
    {
        TestDatabase t;
        Database& db = t.db();
        // A deferred foreign key is checked at COMMIT, which the engine then refuses while the
        // transaction stays open.
        QVERIFY(db.execute(QStringLiteral("PRAGMA foreign_keys = ON")));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE parent(id INTEGER PRIMARY KEY)")));
        QVERIFY(db.execute(QStringLiteral("CREATE TABLE child(id INTEGER PRIMARY KEY, parent INTEGER"
                                          " REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)")));
        {
            Transaction tx(db);
            QVERIFY(tx.isActive());
            QVERIFY(db.execute(QStringLiteral("INSERT INTO child(parent) VALUES (7)")));
            QVERIFY(!tx.commit());
            QCOMPARE(db.lastError(), QStringLiteral("FOREIGN KEY constraint failed Unable to fetch row"));
            QVERIFY(!tx.isActive());
            QVERIFY(!db.inTransaction());
        }
        // A later single write is committed on its own: another program sees it at once.
        QVERIFY(db.execute(QStringLiteral("INSERT INTO parent(id) VALUES (1)")));
        OtherProgram other(t.path());
        QCOMPARE(other.count(QStringLiteral("parent")), 1);
        QCOMPARE(other.count(QStringLiteral("child")), 0);
    }

    void rolledBackTransactionKeepsTheFailureText()
    {
        TestDatabase t;
        Database& db = t.db();
        {
            Transaction tx(db);
            QVERIFY(!db.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)")));
        }
        QVERIFY(db.lastError().startsWith(QStringLiteral("no such table: nowhere")));
        QVERIFY(!db.inTransaction());
    }

    void transactionHoldsTheWriteLockFromItsStart()
    {
        TestDatabase t;
        OtherProgram other(t.path());
        {
            Transaction tx(t.db());
            QVERIFY(tx.isActive());
            // Nothing written yet, and still no other program may begin writing: a transaction
            // that reads before it writes cannot be refused half-way.
            QVERIFY(!other.db.execute(QStringLiteral("BEGIN IMMEDIATE")));
            QCOMPARE(other.db.lastError(),
                     QStringLiteral("数据库正被另一个程序占用，请稍后再试（database is locked Unable to fetch row）"));
        }
        QVERIFY(other.db.execute(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(other.db.execute(QStringLiteral("ROLLBACK")));
    }

    void lastErrorBelongsToTheLastStatement()
    {
        TestDatabase t;
        Database& db = t.db();
        QVERIFY(!db.execute(QStringLiteral("SELECT * FROM nowhere")));
        QVERIFY(!db.lastError().isEmpty());
        QVERIFY(db.execute(QStringLiteral("SELECT 1")));
        QCOMPARE(db.lastError(), QString());
    }

    void changeOfNoRowIsAFailure()
    {
        TestDatabase t;
        Database& db = t.db();
        QVERIFY(!db.executeChange(QStringLiteral("UPDATE zhangtao SET name = 'x' WHERE id = ?"), {999},
                                  QStringLiteral("该帐套已被删除")));
        QCOMPARE(db.lastError(), QStringLiteral("该帐套已被删除"));
        const int id = t.addBook(QStringLiteral("家"), QStringLiteral("[admin]"));
        QVERIFY(db.executeChange(QStringLiteral("UPDATE zhangtao SET name = 'x' WHERE id = ?"), {id},
                                 QStringLiteral("该帐套已被删除")));
        QCOMPARE(db.lastError(), QString());
    }

    void failedReadIsReportedNotTakenForTheEnd()
    {
        TestDatabase t;
        Database& db = t.db();
        QStringList heard;
        db.setReadFailureHandler([&heard](const QString& message) { heard.append(message); });
        // json('x') fails when the third row is read, after two good ones.
        QSqlQuery q =
            db.query(QStringLiteral("WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)"
                                    " SELECT CASE WHEN i = 3 THEN json('x') ELSE i END FROM n"));
        int rows = 0;
        while (q.next())
            ++rows;
        QCOMPARE(rows, 2);
        QVERIFY(!db.readCompleted(q));
        QCOMPARE(heard, QStringList{"malformed JSON Unable to fetch row"});
        QCOMPARE(db.lastError(), heard.constFirst());

        QSqlQuery whole = db.query(QStringLiteral("SELECT 1 UNION ALL SELECT 2"));
        while (whole.next()) {
        }
        QVERIFY(db.readCompleted(whole));
        QCOMPARE(heard.size(), 1);
    }
};

QTEST_GUILESS_MAIN(DatabaseTest)
#include "tst_database.moc"
