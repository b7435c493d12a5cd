#pragma once

#include <QList>
#include <QWidget>

class BookPage;
class Prompt;
class QStackedWidget;
class QTabBar;

// The ledger's account-book tabs along the right edge and their pages: tabs 0 to 4 hold
// account books (a visible one is captioned with its book's name, a hidden one has no caption),
// tab 5 "高级查询页面" holds the advanced query's result. At start only tab 0 is shown.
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

    QString caption(int index) const;
    void setCaption(int index, const QString& caption);
    bool isTabVisible(int index) const;

    // The book tab captioned with name, or -1.
    int bookTab(const QString& name) const;
    // The first hidden book tab, or -1 when all five are open.
    int firstHiddenBookTab() const;
    // Shows and selects a tab; no switch is reported.
    void open(int index);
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
    bool m_quiet = false;
};
