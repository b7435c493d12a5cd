/*
 * Builds a BudgetPage over ServicesFixture's database, using the date and time that the base class
 * is given. Two books are added, the report files are copied into the test folder, and then the
 * page is created. The page reads its book list and its selected book through two lambdas over
 * selectorBooks and selectedBook, so a test can change these between shows. The store and lists
 * members write to the same database that the page reads. The helpers find child widgets by
 * objectName, click buttons, month tabs and grid rows, and render grid rows as text for
 * comparison.
 */
#pragma once

#include "BudgetRecords.h"
#include "ServicesFixture.h"
#include "budget/BudgetPage.h"
#include "budget/store/BudgetStore.h"
#include "data/grid/DataGrid.h"
#include "ledger/store/LookupListStore.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <memory>

// The budget page over a fresh database on 20 March 2015, with the delivered budget report in
// the program folder and the books 家庭 and 公司 in the ledger's selector, 家庭 selected.
class BudgetPageFixture : public ServicesFixture
{
public:
    BudgetPageFixture() : ServicesFixture(QDateTime(QDate(2015, 3, 20), QTime(9, 30)))
    {
        session.userName = QStringLiteral("admin");
        // Each book lists admin in its quanxian, and its id comes from addBook; both the selector
        // and the records helpers use these ids.
        home = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        office = t.addBook(QStringLiteral("公司"), QStringLiteral("[admin]"));
        selectorBooks = {{home, QStringLiteral("家庭")}, {office, QStringLiteral("公司")}};
        selectedBook = home;
        // The reports folder and both template files must exist before the page is constructed,
        // because the page can report a missing template as soon as it is first shown.
        QDir(t.folder()).mkdir(QStringLiteral("reports"));
        for (const char* name : {"ysbaobiao.fr3", "ysbaobiao.svg"})
            QFile::copy(QStringLiteral(FENWYX_REPORTS_DIR "/") + QString::fromLatin1(name),
                        reportFolder() + QString::fromLatin1(name));
        // The lambdas capture this; page is a member of the fixture, so it cannot outlive the
        // fields that the lambdas read.
        page = std::make_unique<BudgetPage>(
            context, [this] { return selectorBooks; }, [this] { return selectedBook; });
        page->resize(1300, 800);
    }

    QString reportFolder() const { return t.folder() + QStringLiteral("reports/"); }

    // Shows the page and waits for the refresh it starts.
    void show()
    {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        waitForRefresh();
    }
    // Requires the refresh timer to be running already and then polls until it stops; if the
    // refresh has already finished, the first check fails. QVERIFY returns from this helper only,
    // but the failure is still recorded against the test.
    void waitForRefresh() const
    {
        QVERIFY(timer()->isActive());
        QTRY_VERIFY(!timer()->isActive());
    }

    // findChild returns nullptr when no child carries that objectName.
    QTimer* timer() const { return page->findChild<QTimer*>(QStringLiteral("budgetRefreshTimer")); }
    QComboBox* bookCombo() const { return page->findChild<QComboBox*>(QStringLiteral("budgetBookCombo")); }
    QComboBox* yearCombo() const { return page->findChild<QComboBox*>(QStringLiteral("budgetYearCombo")); }
    QTabBar* monthTabs() const { return page->findChild<QTabBar*>(QStringLiteral("budgetMonthTabs")); }
    DataGrid* expenditureGrid() const
    {
        return page->findChild<DataGrid*>(QStringLiteral("expenditureGrid"));
    }
    DataGrid* incomeGrid() const { return page->findChild<DataGrid*>(QStringLiteral("incomeGrid")); }
    void click(const char* button) const
    {
        QTest::mouseClick(page->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    void clickMonth(int month) const
    {
        // Month numbers are 1-based and tab indexes 0-based, so clickMonth(3) clicks the centre of
        // tab 2.
        QTest::mouseClick(monthTabs(), Qt::LeftButton, {}, monthTabs()->tabRect(month - 1).center());
    }

    // Returns the index of the first column whose field matches, or -1 when none does.
    static int column(DataGrid* grid, const char* field)
    {
        for (int c = 0; c < grid->columns().size(); ++c) {
            if (grid->columns().at(c).field == QLatin1String(field))
                return c;
        }
        return -1;
    }
    static QPoint cellCentre(DataGrid* grid, int row)
    {
        // Always targets the neirong cell. scrollTo runs before visualRect so that the point lies
        // inside the visible viewport.
        const QModelIndex index = grid->model()->index(row, column(grid, "neirong"));
        grid->scrollTo(index);
        return grid->visualRect(index).center();
    }
    static void clickRow(DataGrid* grid, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row));
    }
    static void doubleClickRow(DataGrid* grid, int row)
    {
        // A plain click first, so the row is current before the double click arrives.
        clickRow(grid, row);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row));
    }
    // Each row as its four shown cells: budget, actual, remainder, description.
    static QStringList rows(DataGrid* grid)
    {
        // One string per model row, holding four cells joined by single spaces, for example
        // "￥30.00 ￥30.00 ￥0.00 [张三][餐饮]".
        QStringList shown;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QStringList cells;
            for (const char* field : {"ysjine", "shiji", "ye", "neirong"})
                cells.append(grid->cellText(row, column(grid, field)));
            shown.append(cells.join(QLatin1Char(' ')));
        }
        return shown;
    }

    // Returns line.id after store.add; deletingALineGoneMeanwhileDeletesNothing compares this
    // value with the id stored in yusuanbiao.
    qint64 addLine(BudgetLine line)
    {
        store.add(line);
        return line.id;
    }
    void addList(const QString& key, const QStringList& values, int book = 0)
    {
        // A book of 0 falls back to home.
        for (const QString& value : values)
            lists.add(key, value, book ? book : home);
    }

    int home = 0;
    int office = 0;
    // The page's lambdas read these two fields on every call, so changes take effect the next time
    // the page asks for them.
    QList<BookName> selectorBooks;
    int selectedBook = 0;
    BudgetStore store{t.db()};
    LookupListStore lists{t.db()};
    std::unique_ptr<BudgetPage> page;
};
