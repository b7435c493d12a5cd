#pragma once

#include "ledger/store/BookName.h"

#include <QList>
#include <QWidget>

class BookPage;
class Prompt;
class QStackedWidget;
class QTabBar;

// The ledger's account-book tabs along the right edge and their pages: tabs 0 to 4 hold
// account books (a visible one carries its book's id and shows its name, a hidden one has
// neither), tab 5 "高级查询页面" holds the advanced query's result. At start only tab 0 is shown.
class BookTabs : public QWidget
{
    Q_OBJECT
public:
    static constexpr int bookTabCount = 5;
    static constexpr int queryTab = 5;

    explicit BookTabs(Prompt& prompt, QWidget* parent = nullptr);

    // The selected tab, or -1 when every tab is closed.
    int activeIndex() const;
    BookPage* activePage() const;
    BookPage* page(int index) const { return m_pages.at(index); }
    int count() const { return int(m_pages.size()); }

    // The name shown on a tab, as stored (a "&" in it is no shortcut).
    QString caption(int index) const;
    // The book a book tab shows; 0 when it shows none.
    int bookId(int index) const;
    void setBook(int index, const BookName& book);
    // Shows a new name on the tabs of this book.
    void renameBook(int bookId, const QString& name);
    bool isTabVisible(int index) const;

    // The visible book tab of this book, or -1.
    int bookTab(int bookId) const;
    // The first hidden book tab, or -1 when all five are open.
    int firstHiddenBookTab() const;
    // Shows and selects a tab; no switch is reported.
    void open(int index);
    // What Ctrl+1 to Ctrl+5 do: selects the number-th shown book tab (from 1), as a click does;
    // false when fewer are shown.
    bool selectShownBookTab(int number);
    // Selects a shown tab as a click does; false when it is hidden.
    bool select(int index);
    // Hides the selected tab (a book tab loses its caption); the tab bar selects another visible
    // one by itself, and no switch is reported.
    void closeActive();
    // The same for any tab, selected or not.
    void closeTab(int index);

signals:
    // The user selected another tab.
    void switched(int index);
    // The user closed a tab by a double click; it is hidden already.
    void closed(int index);

private:
    void showSelectedPage();

    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    QList<BookPage*> m_pages;
    QList<BookName> m_books;
    bool m_quiet = false;
};
