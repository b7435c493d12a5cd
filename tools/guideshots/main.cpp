// Opens the real main window over a sample ledger and saves a picture of each page and window
// the user guide shows. Usage: fenwyx_guideshots OUTPUT_FOLDER ASSETS_FOLDER
#include "SampleLedger.h"
#include "ShotPrompt.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "common/AppContext.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Session.h"
#include "data/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

namespace {

// Saves pictures into one folder and remembers whether any picture failed, which main turns into
// exit status 1.
class Shooter
{
public:
    explicit Shooter(const QString& folder) : m_folder(folder) {}

    bool save(const QString& name, QWidget* widget)
    {
        // The pause lets pending layout and painting finish, so the grab shows the window as it
        // settled after the last click.
        QTest::qWait(400);
        const QString path = m_folder + QLatin1Char('/') + name + QStringLiteral(".png");
        // A missing widget counts as a failed picture just like a failed save, so callers may pass
        // a lookup result unchecked.
        if (!widget || !widget->grab().save(path)) {
            std::fprintf(stderr, "no picture %s\n", qPrintable(path));
            m_failed = true;
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

    // Runs action on the first modal window named objectName that opens while trigger runs.
    void whileModal(const QString& objectName, const std::function<void()>& trigger,
                    const std::function<void(QWidget*)>& action)
    {
        // trigger may open a modal dialog whose own event loop does not return until it closes, so
        // the action cannot run after trigger; a timer keeps firing inside that nested loop and
        // finds the dialog there.
        QTimer poll;
        poll.setInterval(50);
        bool handled = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // handled keeps the action to one run, even if the same dialog is still active on
            // later ticks.
            if (handled || !modal || modal->objectName() != objectName)
                return;
            handled = true;
            action(modal);
        });
        poll.start();
        trigger();
        // If no dialog showed up during trigger, waits up to three seconds more; a dialog that
        // never comes is only reported, not counted as a failure.
        if (!handled && !QTest::qWaitFor([&] { return handled; }, 3000))
            std::fprintf(stderr, "no window %s\n", qPrintable(objectName));
    }

    bool failed() const { return m_failed; }

private:
    QString m_folder;
    bool m_failed = false;
};

// Reports a missing child by its object name and returns null.
template <typename T> T* child(QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        std::fprintf(stderr, "no %s\n", qPrintable(name));
    return found;
}

void click(QWidget* parent, const QString& name)
{
    // Tries a button first and falls back to any widget with that name; the failed button lookup
    // still prints a line.
    if (auto* button = child<QAbstractButton>(parent, name))
        QTest::mouseClick(button, Qt::LeftButton);
    else if (auto* widget = child<QWidget>(parent, name))
        QTest::mouseClick(widget, Qt::LeftButton);
    // Gives the window the click opens time to appear before the caller looks for it.
    QTest::qWait(300);
}

void trigger(QWidget* parent, const QString& actionName)
{
    // Actions are found by object name, so they can be fired even when no visible control shows
    // them.
    if (auto* action = parent->findChild<QAction*>(actionName))
        action->trigger();
    else
        std::fprintf(stderr, "no %s\n", qPrintable(actionName));
}

void answerOperationPassword(QWidget* window)
{
    child<QLineEdit>(window, QStringLiteral("password"))->setText(QStringLiteral("123"));
    click(window, QStringLiteral("okButton"));
}

bool copyFolder(const QString& from, const QString& to)
{
    // Copies only the plain files of the folder, not subfolders, and stops at the first copy that
    // fails, for example because the target already exists.
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    return true;
}

// A statement from the bank, as a spreadsheet would export it.
QString writeStatement(const QString& folder)
{
    // folder already ends with a slash, as main builds it.
    const QString path = folder + QStringLiteral("bank.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("日期,人员,收支方式,类别,项目,标记,单价,数量,备注\n"
                              "2026/11/18,张三,银行卡,居住,水电费,-,236.40,1,每月缴费\n"
                              "2026/11/19,李四,信用卡,购物,日用品,-,89.90,1,网购\n"
                              "2026/11/19,李四,银行卡,理财,利息,+,12.35,1,\n"
                              "2026/11/20,张三,银行卡,交通,加油,-,300,1,自驾\n")
                   .toUtf8());
    return path;
}

void shootWindowsOfTheLedger(Shooter& shots, MainWindow& window, ShotPrompt& prompt, const QString& folder)
{
    // Fills two of the query's fields, each list ending with a semicolon, then pictures the form
    // before running it.
    trigger(&window, QStringLiteral("advancedQueryAction"));
    if (auto* query = window.findChild<QWidget*>(QStringLiteral("advancedQueryWindow"))) {
        child<QLineEdit>(query, QStringLiteral("queryPeople"))->setText(QStringLiteral("李四;"));
        child<QLineEdit>(query, QStringLiteral("queryCategories"))->setText(QStringLiteral("购物;服饰;"));
        shots.save(QStringLiteral("advanced-query"), query);
        click(query, QStringLiteral("queryRun"));
        // Waits for the query to finish; the result appears in the main window, which is pictured
        // after the query window closes.
        QTest::qWait(1500);
        query->close();
        shots.save(QStringLiteral("advanced-query-result"), &window);
    }

    trigger(&window, QStringLiteral("importAction"));
    if (auto* import = window.findChild<QWidget*>(QStringLiteral("importWindow"))) {
        const QString statement = writeStatement(folder);
        // The import window's button opens a modal file window; the path is queued before
        // chooseFileButton is clicked, because that click asks the prompt's openFile, which takes
        // the next queued path.
        shots.whileModal(
            QStringLiteral("importFileWindow"), [&] { click(import, QStringLiteral("importButton")); },
            [&](QWidget* choose) {
                prompt.queueFile(statement);
                click(choose, QStringLiteral("chooseFileButton"));
            });
        QTest::qWait(1000);
        shots.save(QStringLiteral("import"), import);
        import->close();
    }
}

void shootAdministratorWindows(Shooter& shots, MainWindow& window)
{
    click(&window, QStringLiteral("navDiary"));
    if (auto* diary = window.findChild<QWidget*>(QStringLiteral("diaryWindow"))) {
        diary->resize(1200, 760);
        // Expands every branch so that the recursive search can reach a nested entry, then clicks
        // the middle of that entry's row on the viewport, where the tree receives mouse clicks.
        if (auto* tree = diary->findChild<QTreeWidget*>()) {
            tree->expandAll();
            const QList<QTreeWidgetItem*> entries =
                tree->findItems(QStringLiteral("装修记账"), Qt::MatchStartsWith | Qt::MatchRecursive);
            if (!entries.isEmpty()) {
                const QRect place = tree->visualItemRect(entries.first());
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
                QTest::qWait(300);
            }
        }
        shots.save(QStringLiteral("diary"), diary);
        diary->close();
    }
    click(&window, QStringLiteral("navContacts"));
    if (auto* contacts = window.findChild<QWidget*>(QStringLiteral("addressBookWindow"))) {
        // A window that opened maximized would ignore resize, so it is first restored.
        contacts->showNormal();
        contacts->resize(1200, 600);
        // The columns come a few seconds after the window opens.
        QTest::qWait(3500);
        shots.save(QStringLiteral("contacts"), contacts);
        contacts->close();
    }
}

void shootEverything(Shooter& shots, MainWindow& window)
{
    QWidget* login = nullptr;
    // Polls for the login window with qWaitFor's default timeout of five seconds; without it
    // nothing else can be reached.
    if (!QTest::qWaitFor([&] {
            login = window.findChild<QWidget*>(QStringLiteral("loginWindow"));
            return login && login->isVisible();
        })) {
        std::fprintf(stderr, "no login window\n");
        return;
    }
    child<QComboBox>(login, QStringLiteral("userName"))->setEditText(QStringLiteral("admin"));
    child<QLineEdit>(login, QStringLiteral("password"))->setText(QStringLiteral("123456"));
    // Pictured before the click so the filled-in form shows.
    shots.save(QStringLiteral("login"), login);
    click(login, QStringLiteral("loginButton"));
    shots.save(QStringLiteral("main-window"), &window);

    // Pairs each navigation button with its picture name; the ledger comes last, so the main
    // window is left on the ledger page.
    const struct
    {
        const char* button;
        const char* picture;
    } pages[] = {
        {"navBudget", "budget"}, {"navCharts", "charts"}, {"navReports", "reports"}, {"navLedger", "ledger"}};
    for (const auto& page : pages) {
        click(&window, QString::fromUtf8(page.button));
        // The ledger as it looks after login is main-window; show it with its filter panel open.
        if (QString::fromUtf8(page.picture) == QStringLiteral("ledger"))
            trigger(&window, QStringLiteral("filterAction"));
        shots.save(QString::fromUtf8(page.picture), &window);
    }

    // The entry window opens only after an operation password check, which whileModal answers as
    // soon as that dialog appears.
    shots.whileModal(
        QStringLiteral("operationCheckWindow"), [&] { trigger(&window, QStringLiteral("entryAction")); },
        answerOperationPassword);
    shots.save(QStringLiteral("entry"), window.findChild<QWidget*>(QStringLiteral("entryWindow")));
    if (auto* entry = window.findChild<QWidget*>(QStringLiteral("entryWindow")))
        entry->close();

    click(&window, QStringLiteral("editBooksButton"));
    QWidget* books = window.findChild<QWidget*>(QStringLiteral("bookEditorWindow"));
    shots.save(QStringLiteral("book-editor"), books);
    if (books)
        books->close();

    click(&window, QStringLiteral("navReminders"));
    // The reminders window has no name lookup here; it is taken as whatever modal window the click
    // left active.
    shots.save(QStringLiteral("reminders"), QApplication::activeModalWidget());
    if (QWidget* reminders = QApplication::activeModalWidget())
        reminders->close();

    click(&window, QStringLiteral("navSystem"));
    shots.save(QStringLiteral("administration"),
               window.findChild<QWidget*>(QStringLiteral("administrationWindow")));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The program name and two folders; a wrong count exits with 2, every other failure with 1.
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: fenwyx_guideshots OUTPUT_FOLDER ASSETS_FOLDER\n");
        return 2;
    }
    QTranslator qtTranslator;
    // The translator is installed before any window is built, so all pictures show the Chinese
    // texts.
    Startup::useChinese(qtTranslator);
    // The temporary folder is removed when data goes out of scope at the end of main, after the
    // window is gone.
    QTemporaryDir data;
    const QString folder = data.path() + QLatin1Char('/');
    for (const char* assets : {"bg", "reports", "Wave"})
        if (!copyFolder(arguments[2] + QLatin1Char('/') + QString::fromUtf8(assets),
                        folder + QString::fromUtf8(assets)))
            return 1;

    ShotPrompt prompt;
    // A fixed day, so that renewed pictures differ only where the program changed.
    SettableClock clock(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
    Session session;
    session.programFolder = folder;
    session.startDate = clock.today();
    QString error;
    if (!Schema::createDatabase(folder + QStringLiteral("file60.dat"), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    Database db;
    // Any nonzero result from openDatabase ends the run.
    if (Startup::openDatabase(db, folder + QStringLiteral("file60.dat"), prompt) != 0)
        return 1;
    // The sample ledger is dated from the same fixed clock the session uses.
    if (!SampleLedger::fill(db, folder, clock.today())) {
        std::fprintf(stderr, "sample ledger: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    Settings settings(db);
    // db, settings, session, prompt and clock are all declared before the window and so outlive
    // it.
    AppContext context{db, settings, session, prompt, clock};
    MainWindow window(context);
    window.resize(1280, 800);
    window.show();

    Shooter shots(arguments[1]);
    QDir().mkpath(arguments[1]);
    // The two later passes run after shootEverything, which performs the login.
    shootEverything(shots, window);
    shootWindowsOfTheLedger(shots, window, prompt, folder);
    shootAdministratorWindows(shots, window);
    window.exitProgram();
    return shots.failed() ? 1 : 0;
}
