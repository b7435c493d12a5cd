/*
 * Logs the admin user into the main window over a database where admin may use only one of two
 * books. It then opens the reports page and the charts from the navigation bar, and the monthly
 * summary from the ledger's tool bar. Each view must show the 12.5 of the permitted book 家庭 and
 * nothing of 公司's 99, and no message may be shown on the way.
 */
#include "AppFixture.h"
#include "LoginSteps.h"
#include "ReportText.h"
#include "analysis/ChartsPage.h"
#include "analysis/MonthlySummaryWindow.h"
#include "analysis/ReportsPage.h"
#include "app/PictureButton.h"

#include <QLabel>
#include <QPushButton>
#include <QToolBar>

// The charts, reports and monthly summary as the program reaches them: from the navigation bar
// and the ledger's tool bar, with the books of the logged-in user.
class tst_AnalysisMainWindow : public QObject
{
    Q_OBJECT

    static void addRecord(Database& db, int book, const QString& person, double amount)
    {
        db.execute(QStringLiteral(
                       "INSERT INTO shouzhi(szflag, datee, people, leibie, jine, shuliang, zhangtao, zjia) "
                       "VALUES ('-', '2024-03-02', ?, '餐饮', ?, 1, ?, ?)"),
                   {person, amount, book, amount});
    }

private slots:
    void pagesAndSummaryShowPermittedBooks()
    {
        AppFixture f;
        const int home = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        const int other = f.t.addBook(QStringLiteral("公司"), QStringLiteral("[x]"));
        // Admin's quanxiang becomes the id of 家庭 alone, and 公司 is marked [x], so every book list
        // shown below must hold 家庭 only.
        QVERIFY(f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ? WHERE username = 'admin'"),
                                 {home}));
        addRecord(f.t.db(), home, QStringLiteral("张三"), 12.5);
        addRecord(f.t.db(), other, QStringLiteral("李四"), 99);

        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        auto* reports = window.findChild<ReportsPage*>(QStringLiteral("reportsPage"));
        // The reports page is bound to temp.fr3 in the reports folder of the test database's
        // folder as soon as the login finishes, before the page is ever shown.
        QCOMPARE(reports->report().fileName(), f.t.folder() + QStringLiteral("reports/temp.fr3"));

        QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("navReports")), Qt::LeftButton);
        auto* book = reports->findChild<QComboBox*>(QStringLiteral("reportBookBox"));
        QCOMPARE(book->count(), 1);
        QCOMPARE(book->currentText(), QStringLiteral("家庭"));
        QTest::mouseClick(reports->findChild<QPushButton*>(QStringLiteral("viewButton")), Qt::LeftButton);
        QCOMPARE(preparedText(reports->report(), QStringLiteral("memo13")),
                 QStringLiteral("家庭(全部人员 2024年)月报表"));
        // Row 2, field 2 of the report's rows must carry the 12.5 of 家庭's one record.
        QCOMPARE(reports->rows().value(2, 2).toDouble(), 12.5);

        QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("navCharts")), Qt::LeftButton);
        auto* charts = window.findChild<ChartsPage*>(QStringLiteral("chartsPage"));
        // Reaching the charts only marks a redraw as pending, so redraw() is called by hand to
        // have the totals in place before they are read.
        QVERIFY(charts->isRedrawPending());
        charts->redraw();
        QCOMPARE(charts->findChild<QLabel*>(QStringLiteral("monthOutTotal"))->text(),
                 QStringLiteral("合计：￥12.50元"));

        auto* bar = window.findChild<QToolBar*>(QStringLiteral("ledgerToolBar"));
        QWidget* summaryButton =
            bar->widgetForAction(window.findChild<QAction*>(QStringLiteral("summaryAction")));
        // The summary is opened through the tool-bar button that stands for summaryAction, as a
        // click would, once the button is known to be enabled.
        QVERIFY(summaryButton->isEnabled());
        QTest::mouseClick(summaryButton, Qt::LeftButton);
        auto* summary = window.findChild<MonthlySummaryWindow*>(QStringLiteral("monthlySummaryWindow"));
        QVERIFY(summary && summary->isVisible());
        QCOMPARE(preparedText(summary->report(), QStringLiteral("memo13")),
                 QStringLiteral("2024年3月收支汇总报表"));
        // A single row, for 家庭, because the record of 99 lies in a book admin may not see.
        QCOMPARE(summary->rows().rowCount(), 1);
        QCOMPARE(summary->rows().value(0, 0).toString(), QStringLiteral("家庭"));
        QCOMPARE(f.prompt.texts(), QStringList());
    }
};

QTEST_MAIN(tst_AnalysisMainWindow)
#include "tst_analysis_main_window.moc"
