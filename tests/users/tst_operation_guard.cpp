/*
 * Exercises OperationGuard, which decides whether an entry, delete or modify action may go ahead
 * without asking for its password again. The guard tests each build Settings over a fresh
 * TestDatabase, turn on one kind's flag, and check how passes, accept and withdraw answer at
 * timestamps offset from a fixed start. A data-driven pair checks how period labels become
 * milliseconds, and the last test checks that savePasswords writes a digest and a period label
 * under each kind's keys.
 */
#include "TestDatabase.h"
#include "data/PasswordDigest.h"
#include "data/Settings.h"
#include "users/store/OperationGuard.h"

#include <QTest>

using Kind = OperationGuard::Kind;

class OperationGuardTest : public QObject
{
    Q_OBJECT

    const QDateTime start{QDate(2026, 12, 13), QTime(9, 0)};

private slots:
    void periods_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<qint64>("milliseconds");
        // Each row pairs a period label with the length of time it stands for, in milliseconds.
        QTest::newRow("10 seconds") << QStringLiteral("10秒") << qint64(10000);
        QTest::newRow("1 minute") << QStringLiteral("1分钟") << qint64(60000);
        QTest::newRow("10 minutes") << QStringLiteral("10分钟") << qint64(600000);
        QTest::newRow("30 minutes") << QStringLiteral("30分钟") << qint64(1800000);
        QTest::newRow("60 minutes") << QStringLiteral("60分钟") << qint64(3600000);
        // A label outside the known set and a null string both fall back to 10000 ms, the same as
        // the ten-second label.
        QTest::newRow("unknown") << QStringLiteral("2小时") << qint64(10000);
        QTest::newRow("empty") << QString() << qint64(10000);
    }
    void periods()
    {
        QFETCH(QString, period);
        QFETCH(qint64, milliseconds);
        QCOMPARE(OperationGuard::periodMilliseconds(period), milliseconds);
    }

    void guardOffAlwaysPasses()
    {
        TestDatabase t;
        Settings settings(t.db());
        OperationGuard guard(settings);
        // No flag is set here, so the test expects every kind to pass without any accept call.
        QVERIFY(guard.passes(Kind::Entry, start));
        QVERIFY(guard.passes(Kind::Delete, start));
        QVERIFY(guard.passes(Kind::Modify, start));
    }

    void acceptedWithinPeriodThenAskedAgain()
    {
        TestDatabase t;
        Settings settings(t.db());
        settings.setFlag(QStringLiteral("form3CheckBox4"), true);
        settings.setValue(QStringLiteral("scyxsj"), QStringLiteral("1分钟"));
        OperationGuard guard(settings);
        // With the Delete flag on and nothing accepted yet, passes fails. accept rejects "wrong"
        // and "1234" but takes "  123 ", so the test expects surrounding spaces to be ignored.
        QVERIFY(!guard.passes(Kind::Delete, start));
        QVERIFY(!guard.accept(Kind::Delete, QStringLiteral("wrong"), start));
        QVERIFY(!guard.accept(Kind::Delete, QStringLiteral("1234"), start));
        QVERIFY(guard.accept(Kind::Delete, QStringLiteral("  123 "), start));
        // The window is one minute (60000 ms) from the accept at start. At +59 s the guard still
        // passes, and at +60 s it has lapsed, so the end of the window is exclusive.
        QVERIFY(guard.passes(Kind::Delete, start.addSecs(59)));
        QVERIFY(!guard.passes(Kind::Delete, start.addSecs(60)));
        // Other kinds are independent.
        settings.setFlag(QStringLiteral("form3CheckBox3"), true);
        // Entry was never accepted, so turning its flag on makes it fail even while Delete's
        // acceptance is still live.
        QVERIFY(!guard.passes(Kind::Entry, start.addSecs(1)));
    }

    void withdrawalAsksAgainBeforeExpiry()
    {
        TestDatabase t;
        Settings settings(t.db());
        settings.setFlag(QStringLiteral("form3CheckBox5"), true);
        settings.setValue(QStringLiteral("xgyxsj"), QStringLiteral("60分钟"));
        OperationGuard guard(settings);
        QVERIFY(guard.accept(Kind::Modify, QStringLiteral("123"), start));
        QVERIFY(guard.passes(Kind::Modify, start.addSecs(600)));
        // Withdrawing at +600 s of a 3600 s window clears Modify's acceptance, so a second later
        // passes is false even though the period has not run out.
        guard.withdraw(Kind::Modify);
        QVERIFY(!guard.passes(Kind::Modify, start.addSecs(601)));
    }

    void missingPasswordRowNeverMatches()
    {
        TestDatabase t;
        // Removing the lrMima row leaves Entry with no stored digest. The test expects neither an
        // empty entry nor "123" to be accepted, and passes to stay false.
        t.db().execute(QStringLiteral("DELETE FROM ziduan WHERE ziduan = 'lrMima'"));
        Settings settings(t.db());
        settings.setFlag(QStringLiteral("form3CheckBox3"), true);
        OperationGuard guard(settings);
        QVERIFY(!guard.accept(Kind::Entry, QString(), start));
        QVERIFY(!guard.accept(Kind::Entry, QStringLiteral("123"), start));
        QVERIFY(!guard.passes(Kind::Entry, start));
    }

    void savesDigestsAndPeriodsInOrder()
    {
        TestDatabase t;
        Settings settings(t.db());
        OperationGuard guard(settings);
        // The lists are read by position as Entry, Delete, Modify. The passwords include a quote,
        // non-ASCII text and SQL wildcard characters, and each must come back as its own digest.
        QVERIFY(guard.savePasswords({QStringLiteral("it's"), QStringLiteral("删除"), QStringLiteral("%_[")},
                                    {QStringLiteral("1分钟"), QString(), QStringLiteral("60分钟")}));
        QCOMPARE(settings.value(QStringLiteral("lrMima")), passwordDigest(QStringLiteral("it's")));
        QCOMPARE(settings.value(QStringLiteral("scMima")), passwordDigest(QStringLiteral("删除")));
        QCOMPARE(settings.value(QStringLiteral("xgMima")), passwordDigest(QStringLiteral("%_[")));
        QCOMPARE(settings.value(QStringLiteral("lryxsj")), QStringLiteral("1分钟"));
        // An empty period is saved as an empty value rather than being replaced with a default
        // label.
        QCOMPARE(settings.value(QStringLiteral("scyxsj")), QString());
        QCOMPARE(settings.value(QStringLiteral("xgyxsj")), QStringLiteral("60分钟"));
        settings.setFlag(QStringLiteral("form3CheckBox3"), true);
        QVERIFY(guard.accept(Kind::Entry, QStringLiteral("it's"), start));
        // An empty period counts as ten seconds.
        settings.setFlag(QStringLiteral("form3CheckBox4"), true);
        QVERIFY(guard.accept(Kind::Delete, QStringLiteral("删除"), start));
        QVERIFY(guard.passes(Kind::Delete, start.addSecs(9)));
        QVERIFY(!guard.passes(Kind::Delete, start.addSecs(10)));
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(OperationGuardTest)
#include "tst_operation_guard.moc"
