/*
 * Runs the whole MainWindow: it logs in as admin, navigates to the budget page with the navigation
 * bar, and checks what the page takes from the ledger side. Its book combo must list only the
 * books whose quanxian includes admin, with the current one taken from the user's quanxiang. A
 * record appended through the LedgerPage must change the budget's actual figure once the budget
 * page is shown again. Each wait polls the page's refresh timer until it stops, and only then are
 * the grid and report read.
 */
#include "AppFixture.h"
#include "BudgetRecords.h"
#include "LoginSteps.h"
#include "app/PictureButton.h"
#include "budget/BudgetPage.h"
#include "data/Record.h"
#include "data/grid/DataGrid.h"
#include "ledger/LedgerPage.h"

#include <QComboBox>
#include <QFile>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

// The budget page as the program runs it: reached through the navigation bar after logging in,
// its books copied from the ledger page, its figures following the records entered there.
class BudgetMainWindowTest : public QObject
{
    Q_OBJECT

    static void navigate(MainWindow& window, const char* button)
    {
        // Navigation buttons are PictureButtons found by objectName.
        QTest::mouseClick(window.findChild<PictureButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    // Returns the shiji cell of the first expenditure row, or an empty string when the grid has no
    // rows or no shiji column.
    static QString actual(MainWindow& window)
    {
        auto* grid = window.findChild<DataGrid*>(QStringLiteral("expenditureGrid"));
        for (int c = 0; c < grid->columns().size(); ++c) {
            if (grid->columns().at(c).field == QLatin1String("shiji"))
                return grid->model()->rowCount() ? grid->cellText(0, c) : QString();
        }
        return QString();
    }

private slots:
    // Set once for all tests, because the expected money strings depend on the Chinese locale,
    // with its ￥ sign and two decimals.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void actualsFollowTheLedger()
    {
        AppFixture f;
        f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        const int shop = f.t.addBook(QStringLiteral("小店"), QStringLiteral("[admin]"));
        // Its quanxian names only another user, so the combo must leave it out.
        f.t.addBook(QStringLiteral("别人的"), QStringLiteral("[other]"));
        // Storing the shop book's id in admin's quanxiang makes 小店 the book selected in the combo,
        // as checked below.
        QVERIFY(f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ? WHERE username = 'admin'"),
                                 {shop}));
        // The fixture delivers the report templates, the budget report's among them.
        QVERIFY(QFile::exists(f.t.folder() + QStringLiteral("reports/ysbaobiao.fr3")));
        BudgetStore store(f.t.db());
        // An expenditure line restricted to 张三 in March 2024, so only 张三's March records count
        // toward its actual.
        BudgetLine line = budgetLine(shop, 2024, 3, QStringLiteral("-"), 100, QStringLiteral("张三"));
        QVERIFY(store.add(line));

        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("pages"));
        auto* budget = window.findChild<BudgetPage*>(QStringLiteral("budgetPage"));
        // The timer is looked up before navigating, so the refresh that the navigation starts can
        // be awaited.
        auto* timer = budget->findChild<QTimer*>(QStringLiteral("budgetRefreshTimer"));
        navigate(window, "navBudget");
        QCOMPARE(pages->currentWidget(), budget);
        auto* books = budget->findChild<QComboBox*>(QStringLiteral("budgetBookCombo"));
        QStringList names;
        for (int i = 0; i < books->count(); ++i)
            names.append(books->itemText(i));
        QCOMPARE(names, (QStringList{"家庭", "小店"}));
        QCOMPARE(books->currentText(), QStringLiteral("小店"));
        // Tab index 2 is March, the month of the budget line added above.
        QCOMPARE(budget->findChild<QTabBar*>(QStringLiteral("budgetMonthTabs"))->currentIndex(), 2);
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(actual(window), QStringLiteral("￥0.00"));

        navigate(window, "navLedger");
        auto* ledger = window.findChild<LedgerPage*>(QStringLiteral("ledgerPage"));
        Record record;
        record.zhangtao = shop;
        record.datee = QDate(2024, 3, 10);
        record.szflag = QStringLiteral("-");
        record.people = QStringLiteral("张三");
        // The actual that comes back is 12.5 × 2 = 25.00, so it reflects jine times shuliang
        // rather than jine alone.
        record.jine = 12.5;
        record.shuliang = 2;
        QVERIFY(ledger->appendRecord(record));

        navigate(window, "navBudget");
        QTRY_VERIFY(!timer->isActive());
        QCOMPARE(actual(window), QStringLiteral("￥25.00"));
        // The whole run, including login and both refreshes, must show no prompt.
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(budget->report().preparedReport().texts(0).constFirst(),
                 QStringLiteral("小店(2024年3月)预算报表"));
    }
};

QTEST_MAIN(BudgetMainWindowTest)
#include "tst_budget_main_window.moc"
