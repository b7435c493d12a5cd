#pragma once

#include "ServicesFixture.h"
#include "data/grid/DataGrid.h"
#include "ledger/LedgerPage.h"
#include "ledger/store/BookDirectory.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/RecordTableModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTabBar>
#include <QTest>
#include <memory>

// One run of the ledger page over a fresh database, started on a fixed date, shown offscreen
// and driven through its real controls.
class LedgerPageFixture : public ServicesFixture
{
public:
    explicit LedgerPageFixture(const QDate& startDate = QDate(2024, 3, 15))
        : ServicesFixture(QDateTime(startDate, QTime(9, 30)))
    {
        session.userName = QStringLiteral("admin");
        page = std::make_unique<LedgerPage>(context);
        page->resize(1500, 800);
    }

    // What the main window does at its first show and when the login window closes.
    void logIn(const QString& currentBook)
    {
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->loadSortSettings();
        page->refreshBookNames();
        page->showBooks(books.visibleBooks(session.userName), books.bookId(currentBook));
    }

    int addBook(const QString& name) { return t.addBook(name, QStringLiteral("[admin]")); }

    // A record stored as the entry window stores it; the note labels it in assertions.
    qint64 addRecord(int book, const QDate& date, const QString& sign, double price, const QString& note,
                     double quantity = 1, const QString& people = QStringLiteral("张三"))
    {
        Record r;
        r.zhangtao = book;
        r.datee = date;
        r.szflag = sign;
        r.jine = price;
        r.shuliang = quantity;
        r.beizhu = note;
        r.people = people;
        r.fangshi = QStringLiteral("现金");
        r.leibie = QStringLiteral("餐饮");
        r.xiang = QStringLiteral("午餐");
        store.addRecord(r);
        return r.id;
    }

    template <typename T> T* control(const char* name) const
    {
        return page->findChild<T*>(QString::fromUtf8(name));
    }
    QComboBox* combo(const char* name) const { return control<QComboBox>(name); }
    QTabBar* dayTabs() const { return control<QTabBar>("dayTabs"); }
    QTabBar* monthTabs() const { return control<QTabBar>("monthTabs"); }
    QTabBar* bookTabs() const { return control<QTabBar>("bookTabs"); }

    static void clickTab(QTabBar* bar, int index)
    {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    void clickBookTab(int index) const { clickTab(bookTabs(), index); }
    void doubleClickBookTab(int index) const
    {
        QTest::mouseDClick(bookTabs(), Qt::LeftButton, {}, bookTabs()->tabRect(index).center());
    }

    // Drops the list down and picks the entry with the keyboard, as a user chooses.
    static void choose(QComboBox* box, const QString& text)
    {
        box->showPopup();
        QAbstractItemView* view = box->view();
        const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(row >= 0, qPrintable(QStringLiteral("no entry ") + text));
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    }
    // The entries a list holds after it dropped down.
    static QStringList dropDown(QComboBox* box)
    {
        box->showPopup();
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        box->hidePopup();
        return items;
    }

    void openBook(const QString& name) const { choose(combo("bookSelector"), name); }

    const RecordTableModel* model() const { return page->activeModel(); }
    DataGrid* grid(int tab) const
    {
        return page->findChild<QWidget*>(QStringLiteral("bookPage%1").arg(tab + 1))->findChild<DataGrid*>();
    }
    DataGrid* activeGrid() const { return grid(page->activeTab()); }
    // The notes of the active tab's rows in their order.
    QStringList notes() const
    {
        QStringList shown;
        if (const RecordTableModel* m = page->activeModel()) {
            for (const Record& r : m->records())
                shown.append(r.beizhu);
        }
        return shown;
    }

    LedgerStore store{t.db()};
    BookDirectory books{t.db()};
    std::unique_ptr<LedgerPage> page;
};
