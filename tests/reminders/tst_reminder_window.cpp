/*
 * Drives the reminder window through ReminderCenter the way a user would, filling fields by object
 * name and clicking buttons, then checks the stored rows, the list texts and colours, the recorded
 * prompts and the popup. Each test builds a fresh Fixture, which sets the session to the
 * administrator and opens the window; ServicesFixture supplies the context, session, clock, prompt
 * recorder and settings that the center reads. Time moves only when a test sets the fixture clock
 * and then calls the scheduler's check() itself, so firing never depends on real timers. The
 * delete test queues its answer before the click that asks, and the recorder hands that answer to
 * the question.
 */
#include "ServicesFixture.h"
#include "reminders/ReminderCenter.h"
#include "reminders/ReminderPopup.h"
#include "reminders/ReminderSound.h"
#include "reminders/ReminderWindow.h"
#include "reminders/store/ReminderScheduler.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

namespace {

struct Fixture : ServicesFixture
{
    QWidget main;
    // Declared after main so the parent widget already exists when the center is built; members
    // are destroyed in reverse order, so the center goes before its parent.
    ReminderCenter center{context, &main};

    Fixture()
    {
        // The session starts as the administrator's; otherUserNeverChecks shows that any other
        // name stops the scheduler.
        session.displayName = Session::administratorName();
        center.openWindow();
    }

    ReminderWindow* window() { return center.window(); }
    // Finds a widget by object name anywhere under the window and returns null when no child
    // matches, as findChild does.
    template <typename T> T* child(const char* name)
    {
        return window()->findChild<T*>(QString::fromUtf8(name));
    }

    // The daily radio button is only ever checked here, never cleared, so once a test checks it
    // every later add stays daily; dailyWarnsAndSoundIsRemembered depends on this. Clicking the
    // button runs the same signal path a user triggers.
    void add(const QString& text, const QTime& time, bool daily = false)
    {
        child<QTimeEdit>("timeField")->setTime(time);
        if (daily)
            child<QRadioButton>("dailyButton")->setChecked(true);
        child<QLineEdit>("textEdit")->setText(text);
        QTest::mouseClick(child<QPushButton>("addButton"), Qt::LeftButton);
    }

    // Appends " (red)" to a red row so one comparison checks both the text and the colour that
    // marks a fired single reminder.
    QStringList lines(QListWidget* list)
    {
        QStringList result;
        for (int row = 0; row < list->count(); ++row) {
            const bool red = list->item(row)->foreground().color() == QColor(Qt::red);
            result << list->item(row)->text() + (red ? QStringLiteral(" (red)") : QString());
        }
        return result;
    }

    // Each stored row comes back as its six columns joined with '|', ordered by id, so rows appear
    // in the order they were added and not by due time.
    QStringList rows()
    {
        return t.column(
            QStringLiteral("SELECT neirong || '|' || datee || '|' || shengyin || '|' || chongfu || '|' "
                           "|| flag || '|' || lastt FROM tixing ORDER BY id"));
    }
};

} // namespace

class ReminderWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Set once for all tests, so the clock caption and list dates are produced in the Chinese
    // locale that the expected strings use.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void addedReminderFiresIntoPopupAndTurnsRed()
    {
        Fixture f;
        QVERIFY(f.window()->isVisible());
        // The caption shows the fixture clock's starting moment, 2024-03-15 09:30:00, which the
        // date and time fields below also take as their defaults.
        QCOMPARE(f.child<QLabel>("clockLine")->text(), QStringLiteral("当前时间：2024年03月15日 09:30:00"));
        // Counts every label starting with the clock caption, so a second copy of the clock line
        // would fail the test.
        int captions = 0;
        for (const QLabel* label : f.window()->findChildren<QLabel*>())
            captions += label->text().startsWith(QStringLiteral("当前时间：")) ? 1 : 0;
        QCOMPARE(captions, 1);
        QCOMPARE(f.child<QDateEdit>("dateField")->date(), QDate(2024, 3, 15));
        QCOMPARE(f.child<QTimeEdit>("timeField")->time(), QTime(9, 30));
        QCOMPARE(f.child<QComboBox>("soundList")->currentText(), QStringLiteral("Normal.wav"));
        QVERIFY(f.child<QRadioButton>("onceButton")->isChecked());
        // With nothing stored, the scheduler is idle until the first reminder is added.
        QVERIFY(!f.center.scheduler().isChecking());

        // The leading and trailing blanks are trimmed before storing, as the expected row shows.
        f.add(QStringLiteral("  交电费 "), QTime(9, 45));
        f.add(QStringLiteral("吃药"), QTime(9, 40), true);
        QCOMPARE(f.prompt.texts(), QStringList());
        // A successful add clears the text field and shows no prompt.
        QCOMPARE(f.child<QLineEdit>("textEdit")->text(), QString());
        // Stored in add order: the 09:45 reminder comes before the 09:40 one, and only the second
        // has the daily flag 1.
        QCOMPARE(f.rows(), (QStringList{"交电费|2024-03-15 09:45:00|Normal.wav|0|0|2024-03-14",
                                        "吃药|2024-03-15 09:40:00|Normal.wav|1|0|2024-03-14"}));
        auto* list = f.child<QListWidget>("reminderList");
        QCOMPARE(f.lines(list),
                 (QStringList{"单次提醒:[2024/3/15 09:45:00] 交电费", "每日提醒:[2024/3/15 09:40:00] 吃药"}));
        // The first stored reminder starts the scheduler.
        QVERIFY(f.center.scheduler().isChecking());

        // 09:45:01 is past both due times, 09:45:00 and 09:40:00, so this single check fires both
        // reminders.
        f.clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 45, 1)));
        f.center.scheduler().check();
        ReminderPopup* popup = f.center.popup();
        QVERIFY(popup->isVisible());
        // The popup is a top-level window with no parent that stays above other windows.
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!popup->parentWidget());
        QCOMPARE(f.lines(popup->findChild<QListWidget*>(QStringLiteral("firedList"))),
                 (QStringList{"单次提醒:[2024/3/15 09:45:00] 交电费", "每日提醒:[2024/3/15 09:40:00] 吃药"}));
        // Only the single reminder is painted red after firing; the daily one keeps its colour.
        QCOMPARE(f.lines(list), (QStringList{"单次提醒:[2024/3/15 09:45:00] 交电费 (red)",
                                             "每日提醒:[2024/3/15 09:40:00] 吃药"}));
        // Once both reminders have fired, the scheduler stops checking.
        QVERIFY(!f.center.scheduler().isChecking());
        QCOMPARE(f.prompt.texts(), QStringList());
    }

    // Both a null string and a run of spaces and a tab count as blank after trimming.
    void blankTextAddsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  \t ");
    }

    void blankTextAddsNothing()
    {
        QFETCH(QString, text);
        Fixture f;
        f.add(text, QTime(10, 0));
        QCOMPARE(f.rows(), QStringList());
        QCOMPARE(f.prompt.texts(), QStringList());
        // No row was stored, so the scheduler never starts and no prompt explains the refusal.
        QVERIFY(!f.center.scheduler().isChecking());
    }

    void thirteenthRefusedWithWarning()
    {
        Fixture f;
        // Twelve reminders due at 10:01 to 10:12 fill the list to its limit.
        for (int n = 1; n <= 12; ++n)
            f.add(QStringLiteral("r%1").arg(n), QTime(10, n));
        QCOMPARE(f.rows().size(), 12);
        f.add(QStringLiteral("第十三个"), QTime(11, 0));
        // The thirteenth is refused with a warning, and nothing is stored.
        QCOMPARE(f.prompt.texts(), QStringList{"最多只能添加12个提醒"});
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Warning);
        QCOMPARE(f.rows().size(), 12);
        // The refused text stays in the field so the user can retry after deleting.
        QCOMPARE(f.child<QLineEdit>("textEdit")->text(), QStringLiteral("第十三个"));
    }

    void deleteAsksWithTheCount_data()
    {
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes") << Prompt::Answer::Yes
                             << QStringList{"b|2024-03-15 10:02:00|Normal.wav|0|0|2024-03-14"};
        QTest::newRow("no") << Prompt::Answer::No
                            << QStringList{"a|2024-03-15 10:01:00|Normal.wav|0|0|2024-03-14",
                                           "b|2024-03-15 10:02:00|Normal.wav|0|0|2024-03-14",
                                           "c|2024-03-15 10:03:00|Normal.wav|0|0|2024-03-14"};
    }

    void deleteAsksWithTheCount()
    {
        QFETCH(Prompt::Answer, answer);
        QFETCH(QStringList, left);
        Fixture f;
        auto* remove = f.child<QPushButton>("deleteButton");
        // With an empty list, the delete button does nothing and shows no prompt.
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(f.prompt.texts(), QStringList());

        for (const char* text : {"a", "b", "c"})
            f.add(QString::fromUtf8(text), QTime(10, text[0] - 'a' + 1));
        QTest::mouseClick(remove, Qt::LeftButton);
        // With reminders present but none selected, delete shows only the selection hint.
        QCOMPARE(f.prompt.texts(),
                 QStringList{"请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据"});

        auto* list = f.child<QListWidget>("reminderList");
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        // Clearing the recorder leaves only the confirmation to compare; the queued answer is what
        // that confirmation receives.
        f.prompt.clear();
        f.prompt.queueAnswer(answer);
        QTest::mouseClick(remove, Qt::LeftButton);
        // The count comes from the selected rows, here 0 and 2, which are a and c.
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了 2 条数据，真要删除吗？"});
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Question);
        QCOMPARE(f.rows(), left);
        QCOMPARE(list->count(), left.size());
        // On yes the two selected rows are gone and b is left unselected; on no every row and the
        // two selections stay.
        QCOMPARE(list->selectedItems().size(), answer == Prompt::Answer::Yes ? 0 : 2);
    }

    void dailyWarnsAndSoundIsRemembered()
    {
        Fixture f;
        // Choosing daily warns at once, before anything is added.
        QTest::mouseClick(f.child<QRadioButton>("dailyButton"), Qt::LeftButton);
        QCOMPARE(f.prompt.texts(), QStringList{"你选择了每日提醒，提醒将从你选择的日期开始每日提醒"});
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Warning);

        auto* sounds = f.child<QComboBox>("soundList");
        QCOMPARE(sounds->count(), 5);
        sounds->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // signal is emitted here to make the window save the sound.
        emit sounds->activated(2);
        // Index 2 of the five sounds is Birthday.wav, saved under the settings key "tixing".
        QCOMPARE(f.settings.value(QStringLiteral("tixing")), QStringLiteral("Birthday.wav"));
        f.add(QStringLiteral("生日"), QTime(10, 0));
        // The daily flag is 1 even though add() was called with daily false, because the radio
        // button checked above stays checked.
        QCOMPARE(f.rows(), QStringList{"生日|2024-03-15 10:00:00|Birthday.wav|1|0|2024-03-14"});

        // A new program run selects the sound chosen last.
        QWidget main;
        // A second center on the same context, with its own parent widget, reads the saved sound
        // when its window opens.
        ReminderCenter again(f.context, &main);
        again.openWindow();
        QCOMPARE(again.window()->findChild<QComboBox*>(QStringLiteral("soundList"))->currentText(),
                 QStringLiteral("Birthday.wav"));
    }

    void missingSoundIsSilent()
    {
        Fixture f;
        // play returns false both for a file name absent from the folder and for a relative path
        // that climbs out of it.
        ReminderSound sound(f.t.folder());
        QVERIFY(!sound.play(QStringLiteral("Normal.wav")));
        QVERIFY(!sound.play(QStringLiteral("../file60.dat")));
        // Due at 09:29, a minute before the fixture's 09:30, so it is already due when the clock
        // moves to 09:31.
        f.add(QStringLiteral("交电费"), QTime(9, 29));
        f.clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 31)));
        f.center.scheduler().check();
        QVERIFY(f.center.popup()->isVisible());
        // The popup still appears and no error prompt is shown: a sound that cannot be played is
        // skipped silently.
        QCOMPARE(f.prompt.texts(), QStringList());
    }

    void popupAddOpensTheWindow()
    {
        Fixture f;
        f.add(QStringLiteral("交电费"), QTime(9, 29));
        // The window is closed before the reminder fires, so only the popup's button can bring it
        // back.
        f.window()->close();
        f.clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 31)));
        f.center.scheduler().check();
        // The spy is created after the check, so it counts only the signal sent by the click
        // below.
        QSignalSpy wanted(&f.center, &ReminderCenter::mainWindowWanted);
        QTest::mouseClick(f.center.popup()->findChild<QPushButton*>(QStringLiteral("addReminderButton")),
                          Qt::LeftButton);
        QVERIFY(!f.center.popup()->isVisible());
        // The click hides the popup, emits mainWindowWanted exactly once and reopens the reminder
        // window.
        QCOMPARE(wanted.count(), 1);
        QVERIFY(f.window()->isVisible());
    }

    void otherUserNeverChecks()
    {
        Fixture f;
        f.add(QStringLiteral("交电费"), QTime(9, 29));
        f.session.displayName = QStringLiteral("张三");
        // Changing the name alone is not enough; sessionChanged must be called for the center to
        // stop the scheduler.
        f.center.sessionChanged();
        QVERIFY(!f.center.scheduler().isChecking());
        f.clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 31)));
        // check() is called even though the scheduler is idle, which shows that check itself fires
        // nothing for a user other than the administrator.
        f.center.scheduler().check();
        QVERIFY(!f.center.popup()->isVisible());
        // The stored row is unchanged, with its flag column still 0.
        QCOMPARE(f.rows(), QStringList{"交电费|2024-03-15 09:29:00|Normal.wav|0|0|2024-03-14"});
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because a Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(ReminderWindowTest)
#include "tst_reminder_window.moc"
