/*
 * Runs the whole program path for a book owned by admin, with one value seeded in each lookup list
 * and password checks turned on for entering and deleting. After logging in, two records are saved
 * from the entry window and one is deleted from the ledger grid. The test checks that each
 * password kind is asked once, that books cannot be edited while a record window is open, and that
 * modifying from the edit window asks nothing. All passwords are answered by one ModalAnswer that
 * records each check window's prompt.
 */
#include "AppFixture.h"
#include "LoginSteps.h"
#include "ModalAnswer.h"
#include "data/Database.h"
#include "data/grid/DataGrid.h"
#include "ledger/EntryWindow.h"
#include "ledger/LedgerPage.h"
#include "ledger/RecordEditWindow.h"
#include "ledger/store/LookupListStore.h"
#include "ledger/store/RecordTableModel.h"
#include "users/OperationCheckWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>

// The record commands as the program runs them: through the main window, its operation passwords
// and its login.
class RecordCommandsMainWindowTest : public QObject
{
    Q_OBJECT

    static void clickTool(MainWindow& window, const char* action)
    {
        // Clicks the toolbar button for the named action, as a user would, and does not trigger
        // the action directly.
        auto* bar = window.findChild<QToolBar*>(QStringLiteral("ledgerToolBar"));
        QTest::mouseClick(bar->widgetForAction(window.findChild<QAction*>(QString::fromLatin1(action))),
                          Qt::LeftButton);
    }

    static void pick(QWidget* w, int list, const QString& value)
    {
        // List boxes are found by their number; constFirst needs the value to be present in the
        // list.
        auto* box = w->findChild<QListWidget*>(QStringLiteral("RzListBox%1").arg(list));
        const QListWidgetItem* item = box->findItems(value, Qt::MatchExactly).constFirst();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(item).center());
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void enterEditAndDeleteThroughTheMainWindow()
    {
        AppFixture f;
        const int book = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        QVERIFY(f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ? WHERE username = 'admin'"),
                                 {book}));
        LookupListStore lists(f.t.db());
        // One value per list, plus 午餐 under 餐饮, so every pick below finds its value.
        for (const auto& [key, value] :
             {std::pair{"people", "张三"}, {"fangshi", "现金"}, {"leibie", "餐饮"}, {"餐饮", "午餐"}})
            lists.add(QString::fromUtf8(key), QString::fromUtf8(value), book);
        // These settings are what make saving and deleting ask for a password, as the prompts
        // below show; the second save asks no password again.
        for (const char* key : {"form3CheckBox3", "form3CheckBox4"})
            f.settings.setFlag(QString::fromLatin1(key), true);
        for (const char* key : {"lryxsj", "scyxsj"})
            f.settings.setValue(QString::fromLatin1(key), QStringLiteral("1分钟"));

        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        auto* entry = window.findChild<EntryWindow*>(QStringLiteral("entryWindow"));
        auto* page = window.findChild<LedgerPage*>(QStringLiteral("ledgerPage"));
        QVERIFY(!entry->isVisible());
        clickTool(window, "entryAction");
        QVERIFY(entry->isVisible());
        // Index 0 is a placeholder, so list number n picks entry n: 1 张三, 2 现金, 3 餐饮, 4 午餐.
        for (int list : {1, 2, 3, 4})
            pick(entry, list, QStringList{"", "张三", "现金", "餐饮", "午餐"}.at(list));
        QStringList prompts;
        // Answers every check window by noting its prompt, typing 123 and pressing OK.
        ModalAnswer<OperationCheckWindow> password([&prompts](OperationCheckWindow* w) {
            prompts.append(w->findChild<QLabel*>(QStringLiteral("prompt"))->text());
            UserTyping::typeText(w->findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("123"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
        });
        // Two saves give two rows but only one entry password prompt, and no messages.
        QTest::mouseClick(entry->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
        QTest::mouseClick(entry->findChild<QPushButton*>(QStringLiteral("saveButton")), Qt::LeftButton);
        QCOMPARE(prompts, QStringList{"请输入录入密码"});
        QCOMPARE(page->activeModel()->rowCount(), 2);
        QCOMPARE(f.prompt.texts(), QStringList());

        // While a record window is open the account books cannot be edited.
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("editBooksButton")), Qt::LeftButton);
        QCOMPARE(f.prompt.texts(), QStringList{"请先关闭当前对话框"});
        entry->close();

        DataGrid* grid = page->findChild<QWidget*>(QStringLiteral("bookPage1"))->findChild<DataGrid*>();
        // Selects the second of the two rows, so the confirmation counts 1 record.
        grid->setCurrentRow(1);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // Delete asks its own password before confirming the deletion.
        clickTool(window, "deleteAction");
        QCOMPARE(prompts, (QStringList{"请输入录入密码", "请输入删除密码"}));
        QCOMPARE(f.prompt.lastText(), QStringLiteral("你选择了 1 条数据，真要删除吗？"));
        QCOMPARE(page->activeModel()->rowCount(), 1);
        QCOMPARE(f.t.db().scalar(QStringLiteral("SELECT count(*) FROM shouzhi")).toInt(), 1);

        // The modify guard is off: no password.
        auto* edit = window.findChild<RecordEditWindow*>(QStringLiteral("recordEditWindow"));
        // Centre of column 3 in the remaining row; the click and then the double click open the
        // edit window, which QTRY waits for.
        const QPoint cell = grid->visualRect(grid->model()->index(0, 3)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTRY_VERIFY(edit->isVisible());
        // While the edit window is open, the entry action does not show the entry window.
        clickTool(window, "entryAction");
        QVERIFY(!entry->isVisible());
        QTest::mouseClick(edit->findChild<QPushButton*>(QStringLiteral("modifyButton")), Qt::LeftButton);
        // Pressing modify adds neither a password prompt nor a message.
        QCOMPARE(prompts.size(), 2);
        QCOMPARE(f.prompt.texts().size(), 2);
    }
};

QTEST_MAIN(RecordCommandsMainWindowTest)
#include "tst_record_commands_main_window.moc"
