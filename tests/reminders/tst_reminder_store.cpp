/*
 * Checks how reminders are stored, listed and removed, and when the scheduler fires them, with
 * time taken from a SettableClock that each test moves by hand. Fixture holds a test database, a
 * ReminderStore over it, the clock, a Session and a ReminderScheduler. restart() replaces only the
 * scheduler, so anything that must survive a program run has to come from the table. Tests add
 * reminders from "kind|moment|text" specs, set the clock, then call start() and check(). They then
 * compare the fired texts, the checking state and the stored rows.
 */
#include "TestDatabase.h"
#include "data/Clock.h"
#include "data/Session.h"
#include "reminders/store/ReminderScheduler.h"
#include "reminders/store/ReminderStore.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Returns an invalid QDateTime when the text does not match the pattern.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Members initialise in declaration order, so the store and the scheduler use a database and
// session that already exist. The clock starts at 08:00 on the fixture's day.
struct Fixture
{
    TestDatabase t;
    ReminderStore store{t.db()};
    SettableClock clock{at(QStringLiteral("2026-12-13 08:00:00"))};
    Session session;
    std::unique_ptr<ReminderScheduler> scheduler;

    // The default is the administrator; otherUsersNeverFire passes another name.
    explicit Fixture(const QString& displayName = Session::administratorName())
    {
        session.displayName = displayName;
        restart();
    }

    // A new program run: nothing is carried over but the table.
    void restart() { scheduler = std::make_unique<ReminderScheduler>(store, clock, session); }

    // "once|2026-12-13 14:30:00|交电费" or "daily|...".
    void add(const QString& spec)
    {
        // parts[2] holds the whole text only when the text contains no '|'.
        const QStringList parts = spec.split(QLatin1Char('|'));
        Reminder r;
        // Any kind other than "daily" makes a one-off reminder.
        r.daily = parts[0] == QLatin1String("daily");
        r.datee = at(parts[1]);
        r.shengyin = QStringLiteral("Normal.wav");
        r.neirong = parts[2];
        QCOMPARE(store.add(r), ReminderStore::AddOutcome::Added);
    }

    // One "text|datee|chongfu|flag|lastt" string per row, in id order. In the expected rows
    // chongfu is 1 for daily reminders, and flag becomes 1 once a one-off fires. lastt starts on
    // the day before the reminder's date and moves to the day a daily reminder fires.
    QStringList rows()
    {
        return t.column(
            QStringLiteral("SELECT neirong || '|' || datee || '|' || chongfu || '|' || flag || '|' || "
                           "lastt FROM tixing ORDER BY id"));
    }
};

// Texts joined by commas in the order returned; empty for none, which the tables write as "".
QString texts(const std::vector<Reminder>& reminders)
{
    QStringList list;
    for (const Reminder& r : reminders)
        list << r.neirong;
    return list.join(QLatin1Char(','));
}

} // namespace

class ReminderStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Set once before any test function runs, so every test sees the same default locale whatever
    // the machine uses.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    // Each check is a moment of the clock; "!" before it starts a new program run first.
    void dueCheck_data()
    {
        QTest::addColumn<QStringList>("reminders");
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QStringList>("fired");
        QTest::addColumn<bool>("checking");
        QTest::addColumn<QStringList>("rows");

        // At its exact second it has not fired yet; five seconds later it fires, once. Its flag of
        // 1 then keeps it silent after a restart and on the next day.
        QTest::newRow("one-off fires after its second, once")
            << QStringList{"once|2026-12-13 14:30:00|交电费"}
            << QStringList{"2026-12-13 14:29:55", "2026-12-13 14:30:00",  "2026-12-13 14:30:05",
                           "2026-12-13 14:30:15", "!2026-12-13 16:00:00", "2026-12-14 14:30:05"}
            << QStringList{"", "", "交电费", "", "", ""} << false
            << QStringList{"交电费|2026-12-13 14:30:00|0|1|2026-12-12"};
        // The flag stays 0, so the missed one-off is kept but never fired.
        QTest::newRow("one-off of a day passed while not running never fires")
            << QStringList{"once|2026-12-12 14:30:00|交电费"} << QStringList{"2026-12-13 15:00:00"}
            << QStringList{""} << false << QStringList{"交电费|2026-12-12 14:30:00|0|0|2026-12-11"};
        QTest::newRow("daily created today with a past time fires today")
            << QStringList{"daily|2026-12-13 07:00:00|吃药"} << QStringList{"2026-12-13 08:00:00"}
            << QStringList{"吃药"} << false << QStringList{"吃药|2026-12-13 07:00:00|1|0|2026-12-13"};
        // lastt set to the current day stops restarts from firing it again. The next day, 07:00:00
        // is not yet past its second; the restart at 07:00:01 fires it.
        QTest::newRow("daily fires once a day across restarts")
            << QStringList{"daily|2026-12-13 07:00:00|吃药"}
            << QStringList{"2026-12-13 08:00:00", "!2026-12-13 08:00:10", "!2026-12-13 23:59:59",
                           "2026-12-14 06:59:59", "2026-12-14 07:00:00",  "!2026-12-14 07:00:01"}
            << QStringList{"吃药", "", "", "", "", "吃药"} << false
            << QStringList{"吃药|2026-12-13 07:00:00|1|0|2026-12-14"};
        QTest::newRow("daily waits for its first day")
            << QStringList{"daily|2026-12-20 07:00:00|吃药"} << QStringList{"2026-12-13 08:00:00"}
            << QStringList{""} << false << QStringList{"吃药|2026-12-20 07:00:00|1|0|2026-12-19"};
        QTest::newRow("tomorrow's only reminder switches the check off")
            << QStringList{"once|2026-12-14 09:00:00|明天"} << QStringList{"2026-12-13 10:00:00"}
            << QStringList{""} << false << QStringList{"明天|2026-12-14 09:00:00|0|0|2026-12-13"};
        QTest::newRow("a later one today keeps the check on")
            << QStringList{"once|2026-12-13 14:30:00|交电费", "once|2026-12-13 18:00:00|开会"}
            << QStringList{"2026-12-13 14:30:01"} << QStringList{"交电费"} << true
            << QStringList{"交电费|2026-12-13 14:30:00|0|1|2026-12-12",
                           "开会|2026-12-13 18:00:00|0|0|2026-12-12"};
        // A one-off at 14:30 and a daily at 14:00 are both due at 14:40 and come back in one
        // result. The 14:45 one waits for the next check.
        QTest::newRow("two due in one check both fire")
            << QStringList{"once|2026-12-13 14:30:00|交电费", "daily|2026-12-01 14:00:00|吃药",
                           "once|2026-12-13 14:45:00|开会"}
            << QStringList{"2026-12-13 14:40:00", "2026-12-13 14:50:00"} << QStringList{"交电费,吃药", "开会"}
            << false
            << QStringList{"交电费|2026-12-13 14:30:00|0|1|2026-12-12",
                           "吃药|2026-12-01 14:00:00|1|0|2026-12-13",
                           "开会|2026-12-13 14:45:00|0|1|2026-12-12"};
    }

    void dueCheck()
    {
        QFETCH(QStringList, reminders);
        QFETCH(QStringList, checks);
        QFETCH(QStringList, fired);
        QFETCH(bool, checking);
        QFETCH(QStringList, rows);

        Fixture f;
        for (const QString& r : reminders)
            f.add(r);
        QStringList firedTexts;
        // Taken by copy so that the '!' can be removed.
        for (QString moment : checks) {
            if (moment.startsWith(QLatin1Char('!'))) {
                moment.remove(0, 1);
                f.restart();
            }
            f.clock.set(at(moment));
            f.scheduler->start();
            // The spy is created after start(), so it counts only what check() emits: one signal
            // per check, however many reminders fire.
            QSignalSpy spy(f.scheduler.get(), &ReminderScheduler::fired);
            const QString text = texts(f.scheduler->check());
            firedTexts << text;
            QCOMPARE(spy.count(), text.isEmpty() ? 0 : 1);
        }
        QCOMPARE(firedTexts, fired);
        QCOMPARE(f.scheduler->isChecking(), checking);
        QCOMPARE(f.rows(), rows);
    }

    // Once check() finds nothing left for the day, checking stops and a timer named "midnight"
    // covers the rest of the day. From 10:00 that is 14 hours, or 50,400,000 ms.
    void checkOffWaitsForMidnight()
    {
        Fixture f;
        f.add(QStringLiteral("once|2026-12-14 09:00:00|明天"));
        f.clock.set(at(QStringLiteral("2026-12-13 10:00:00")));
        f.scheduler->start();
        QVERIFY(f.scheduler->isChecking());
        f.scheduler->check();
        QVERIFY(!f.scheduler->isChecking());
        auto* midnight = f.scheduler->findChild<QTimer*>(QStringLiteral("midnight"));
        QVERIFY(midnight);
        QVERIFY(midnight->isActive());
        QCOMPARE(midnight->interval(), 14 * 3600 * 1000);

        f.clock.set(at(QStringLiteral("2026-12-14 00:00:00")));
        // Firing the timer's timeout by hand at midnight must turn checking back on.
        QVERIFY(QMetaObject::invokeMethod(midnight, "timeout"));
        QVERIFY(f.scheduler->isChecking());
        f.clock.set(at(QStringLiteral("2026-12-14 09:00:01")));
        QCOMPARE(texts(f.scheduler->check()), QStringLiteral("明天"));
    }

    // For a user other than the administrator, the scheduler never starts checking, fires nothing
    // and leaves every row as it was added.
    void otherUsersNeverFire()
    {
        Fixture f(QStringLiteral("张三"));
        f.add(QStringLiteral("once|2026-12-13 07:00:00|交电费"));
        f.add(QStringLiteral("daily|2026-12-13 07:00:00|吃药"));
        f.scheduler->start();
        QVERIFY(!f.scheduler->isChecking());
        QSignalSpy spy(f.scheduler.get(), &ReminderScheduler::fired);
        QVERIFY(f.scheduler->check().empty());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.rows(), (QStringList{"交电费|2026-12-13 07:00:00|0|0|2026-12-12",
                                        "吃药|2026-12-13 07:00:00|1|0|2026-12-12"}));
    }

    // Adds maximumCount one-offs at 07:01, 07:02 and so on (n = 5 gives "07:05:00" and "r05"). All
    // are before the 08:00 clock, so check() fires every one.
    void thirteenthRefused()
    {
        Fixture f;
        for (int n = 1; n <= ReminderStore::maximumCount; ++n)
            f.add(QStringLiteral("once|2026-12-13 07:%1:00|r%1").arg(n, 2, 10, QLatin1Char('0')));
        // Fired reminders count as well.
        QCOMPARE(f.scheduler->check().size(), std::size_t(ReminderStore::maximumCount));
        Reminder r;
        r.datee = at(QStringLiteral("2026-12-13 20:00:00"));
        r.neirong = QStringLiteral("第十三个");
        // Full means the extra reminder is refused and no row is written.
        QCOMPARE(f.store.add(r), ReminderStore::AddOutcome::Full);
        QCOMPARE(f.rows().size(), ReminderStore::maximumCount);
        QVERIFY(!f.rows().join(QString()).contains(QStringLiteral("第十三个")));
    }

    void linesAndRemoval()
    {
        Fixture f;
        f.add(QStringLiteral("once|2015-03-05 14:30:00|交电费"));
        f.add(QStringLiteral("daily|2026-12-13 07:05:09|O'Brien; 100%_[a]"));
        f.add(QStringLiteral("once|2026-12-13 09:00:00|开会"));
        const auto all = f.store.all();
        QVERIFY(all);
        QCOMPARE(all->size(), std::size_t(3));
        // The kind label, the date without leading zeros, the time with leading zeros, then the
        // text.
        QCOMPARE(all->at(0).line(), QStringLiteral("单次提醒:[2015/3/5 14:30:00] 交电费"));
        QCOMPARE(all->at(1).line(), QStringLiteral("每日提醒:[2026/12/13 07:05:09] O'Brien; 100%_[a]"));
        QCOMPARE(all->at(1).shengyin, QStringLiteral("Normal.wav"));

        // remove takes several ids in one call.
        QVERIFY(f.store.remove({all->at(2).id, all->at(0).id}));
        QCOMPARE(f.rows(), QStringList{"O'Brien; 100%_[a]|2026-12-13 07:05:09|1|0|2026-12-12"});
        // A reminder deleted meanwhile: nothing is deleted.
        QVERIFY(!f.store.remove({all->at(1).id, all->at(0).id}));
        QCOMPARE(f.rows().size(), 1);
    }
};

QTEST_GUILESS_MAIN(ReminderStoreTest)
#include "tst_reminder_store.moc"
