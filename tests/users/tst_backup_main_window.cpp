/*
 * Drives the main window through real logins and clicks in 系统管理 to check database backups: the
 * dated copy written into the backup/ folder on the first login of each day, 备份数据库 writing into a
 * file the user picks, and 恢复数据库 swapping in an older copy and then restarting. Each test builds
 * its own AppFixture. Its clock fixes the time stamps in file names, its prompt queues the user's
 * file choices and answers and records every message shown, and its t helper adds books and reads
 * the database. A LoginCheck is set up before each 系统管理 action.
 */
#include "AppFixture.h"
#include "LoginCheck.h"
#include "LoginSteps.h"
#include "UsersFixture.h"
#include "app/MainWindow.h"
#include "app/PictureButton.h"
#include "data/DatabaseBackup.h"
#include "users/AdministrationWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

// Backups through the running program: the daily copy at the first login, and 备份数据库 /
// 恢复数据库 of 系统管理.
class BackupMainWindowTest : public QObject
{
    Q_OBJECT

    static AdministrationWindow* openSystem(MainWindow& window)
    {
        // Clicking the navigation button is what shows 系统管理; the window is then found by object
        // name, so the result is null if no child with that name exists.
        QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("navSystem")), Qt::LeftButton);
        return window.findChild<AdministrationWindow*>(QStringLiteral("administrationWindow"));
    }

    static QStringList bookNames(AppFixture& f)
    {
        // Names come in id order, so a comparison fails on any added, lost or reordered book.
        return f.t.column(QStringLiteral("SELECT name FROM zhangtao ORDER BY id"));
    }

private slots:
    void firstLoginOfTheDayMakesOneCopy()
    {
        AppFixture f;
        const QString folder = f.t.folder() + QStringLiteral("backup/");
        {
            MainWindow window(f.context);
            QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        }
        // The fixture clock starts at 09:30:00 on 2024-03-15, which the daily copy's name carries
        // as 20240315-093000.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"file60-20240315-093000.dat"});
        // One hour later is still the same day, so the second login must not add a copy.
        f.clock.advanceSeconds(3600);
        {
            MainWindow window(f.context);
            QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"file60-20240315-093000.dat"});
        // A new calendar day: logging in at 08:00 on the 16th adds a second copy named for that
        // time, and the first copy stays.
        f.clock.set(QDateTime(QDate(2024, 3, 16), QTime(8, 0)));
        {
            MainWindow window(f.context);
            QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        }
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{"file60-20240315-093000.dat", "file60-20240316-080000.dat"}));
        // Daily copies are made silently, with no message shown.
        QVERIFY(f.prompt.texts().isEmpty());
    }

    void backUpIntoAChosenFile()
    {
        AppFixture f;
        // A book owned by admin gives the copy one zhangtao row to count later.
        f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        AdministrationWindow* administration = openSystem(window);
        // The target has a non-ASCII folder name plus quote, percent, underscore and bracket
        // characters, and the backup must be written exactly there.
        const QString target = f.t.folder() + QStringLiteral("U盘/家里 'a%_[1].dat");
        f.prompt.queueFile(target);
        // After 60 seconds the clock reads 09:31:00, so the path proposed in the file dialog is
        // backup/file60-20240315-093100.dat.
        f.clock.advanceSeconds(60);
        LoginCheck check;
        UserSteps::click(administration, "backUpButton");
        QCOMPARE(check.times(), 1);
        QCOMPARE(f.prompt.lastProposedPath(),
                 f.t.folder() + QStringLiteral("backup/file60-20240315-093100.dat"));
        QCOMPARE(f.prompt.texts(), QStringList{"数据库已备份到：" + QDir::toNativeSeparators(target)});
        // An empty string from checkCandidate is taken as the copy being a valid backup.
        QCOMPARE(DatabaseBackup::checkCandidate(target), QString());

        // An existing file is replaced only when the user says so.
        f.prompt.clear();
        f.prompt.queueFile(target);
        f.prompt.queueAnswer(Prompt::Answer::No);
        // A second book is added before the declined overwrite, so a written copy would hold two
        // rows; the count staying at 1 shows the file was left alone.
        f.t.addBook(QStringLiteral("后来"), QStringLiteral("[admin]"));
        UserSteps::click(administration, "backUpButton");
        QCOMPARE(f.prompt.texts(),
                 QStringList{"文件已存在，要覆盖吗？\n" + QDir::toNativeSeparators(target)});
        // The overwrite question defaults to No, so a careless Enter keeps the old file.
        QCOMPARE(f.prompt.shown().first().defaultAnswer, Prompt::Answer::No);
        Database copy;
        QVERIFY(copy.open(target));
        QCOMPARE(copy.scalar(QStringLiteral("SELECT count(*) FROM zhangtao")).toInt(), 1);
    }

    void restoreReplacesTheDataAndStartsAgain()
    {
        AppFixture f;
        f.t.addBook(QStringLiteral("早先"), QStringLiteral("[admin]"));
        MainWindow window(f.context);
        int restarts = 0;
        // MainWindow calls this lambda to restart; counting its calls shows exactly one restart is
        // asked for, and returning true reports that it worked.
        window.setRestarter([&restarts] {
            ++restarts;
            return true;
        });
        // After a restore the window asks to quit rather than carry on, which the spy counts.
        QSignalSpy quit(&window, &MainWindow::quitRequested);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        // The daily copy made at this login holds only 早先; it is the file restored below.
        const QString daily = f.t.folder() + QStringLiteral("backup/file60-20240315-093000.dat");
        QVERIFY(QFileInfo::exists(daily));
        // A book added after the copy lets the test tell restored data (one book) from current
        // data (two).
        f.t.addBook(QStringLiteral("后来"), QStringLiteral("[admin]"));
        // Moving to 09:31:00 gives the copy made before restoring a name distinct from the daily
        // one.
        f.clock.advanceSeconds(60);

        AdministrationWindow* administration = openSystem(window);
        f.prompt.queueFile(daily);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        LoginCheck check;
        UserSteps::click(administration, "restoreButton");
        const QString before = f.t.folder() + QStringLiteral("backup/file60-20240315-093100.dat");
        QCOMPARE(f.prompt.texts(),
                 (QStringList{"当前的全部数据将被这个备份替换，程序随后重新启动。真的要恢复吗？\n" +
                                  QDir::toNativeSeparators(daily),
                              "数据库已恢复。恢复前的数据已备份到：" + QDir::toNativeSeparators(before) +
                                  "\n程序将重新启动。"}));
        // Replacing all data defaults to No.
        QCOMPARE(f.prompt.shown().first().defaultAnswer, Prompt::Answer::No);
        QCOMPARE(bookNames(f), QStringList{"早先"});
        Database replaced;
        QVERIFY(replaced.open(before));
        // The copy made just before restoring still holds both books, so nothing added since the
        // daily copy is lost.
        QCOMPARE(replaced.scalar(QStringLiteral("SELECT count(*) FROM zhangtao")).toInt(), 2);
        // The program ends without asking and a new run starts on the restored data.
        QCOMPARE(restarts, 1);
        QCOMPARE(quit.count(), 1);
    }

    void restoreRefusesABadFileOrANo()
    {
        AppFixture f;
        f.t.addBook(QStringLiteral("留下"), QStringLiteral("[admin]"));
        MainWindow window(f.context);
        int restarts = 0;
        window.setRestarter([&restarts] {
            ++restarts;
            return true;
        });
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        AdministrationWindow* administration = openSystem(window);
        LoginCheck check;

        const QString text = f.t.folder() + QStringLiteral("notes.dat");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A text file with a .dat name shows that the content, not the extension, is judged.
        file.write("not a database");
        file.close();
        f.prompt.queueFile(text);
        UserSteps::click(administration, "restoreButton");
        QCOMPARE(f.prompt.texts(),
                 QStringList{"不能用这个文件恢复：不是本程序的数据库\n" + QDir::toNativeSeparators(text)});
        // The refusal is shown as an error, and no confirmation follows.
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);

        f.prompt.clear();
        f.prompt.queueFile(f.t.folder() + QStringLiteral("backup/file60-20240315-093000.dat"));
        f.prompt.queueAnswer(Prompt::Answer::No);
        // A book added just before a declined restore must survive it.
        f.t.addBook(QStringLiteral("新的"), QStringLiteral("[admin]"));
        UserSteps::click(administration, "restoreButton");
        // Only the confirmation question appears: no result message follows a No.
        QCOMPARE(f.prompt.texts().size(), 1);
        QCOMPARE(bookNames(f), (QStringList{"留下", "新的"}));
        // Declining also skips the pre-restore copy, so the backup folder keeps only the daily
        // file.
        QCOMPARE(QDir(f.t.folder() + QStringLiteral("backup")).entryList(QDir::Files).size(), 1);
        QCOMPARE(restarts, 0);
    }
};

QTEST_MAIN(BackupMainWindowTest)
#include "tst_backup_main_window.moc"
