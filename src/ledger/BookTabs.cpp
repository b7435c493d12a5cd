/*
 * Keeps a right-edge tab bar and a stacked widget in step, with one BookPage per tab created up
 * front and never removed; closing a tab only hides it. m_books holds each tab's caption and book
 * id, and a book tab's entry is reset when it closes. m_quiet is raised around programmatic
 * changes so currentChanged still syncs the stack but emits no switched. Each visibility change
 * ends in showSelectedPage, which hides the whole stack when no visible tab is current.
 */
#include "ledger/BookTabs.h"

#include "ledger/BookPage.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTabBar>

BookTabs::BookTabs(Prompt& prompt, QWidget* parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this))
{
    m_tabs->setObjectName(QStringLiteral("bookTabs"));
    m_tabs->setShape(QTabBar::RoundedEast);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    // Room around the turned captions: the platform style fits them too tightly for Chinese glyphs.
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 10px 5px; border: 1px solid #a8a8a8; border-left: none; margin-bottom: -1px;"
        " border-top-right-radius: 3px; border-bottom-right-radius: 3px; background: #ececec; }"
        "QTabBar::tab:!selected { margin-right: 2px; }"
        "QTabBar::tab:selected { background: #ffffff; }"
        "QTabBar::tab:hover:!selected { background: #e2ecf7; }"));
    m_stack->setObjectName(QStringLiteral("bookPages"));
    // Tabs 0 through queryTab are made in one loop, so the tab bar, the stack, m_pages and m_books
    // share indices; only tab 0 starts visible.
    for (int index = 0; index <= queryTab; ++index) {
        auto* page = new BookPage(prompt, m_stack);
        page->setObjectName(QStringLiteral("bookPage%1").arg(index + 1));
        m_stack->addWidget(page);
        m_pages.append(page);
        m_books.append(BookName());
        m_tabs->addTab(QString());
        m_tabs->setTabVisible(index, index == 0);
    }
    setBook(0, {0, QStringLiteral("帐套1")});
    m_books[queryTab].name = QStringLiteral("高级查询页面");
    m_tabs->setTabText(queryTab, m_books.at(queryTab).name);
    m_pages.at(queryTab)->markAsQueryPage();
    m_tabs->setCurrentIndex(0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabs, 0, Qt::AlignTop);

    // The stack is synced on every change, but a negative index, or a change made under m_quiet,
    // is not reported as a switch.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        showSelectedPage();
        if (!m_quiet && index >= 0)
            emit switched(index);
    });
    connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this] {
        const int index = activeIndex();
        if (index < 0)
            return;
        closeActive();
        emit closed(index);
    });
}

int BookTabs::activeIndex() const
{
    const int index = m_tabs->currentIndex();
    // A current index that points at a hidden tab counts as no selection, as after the last
    // visible tab is closed.
    return index >= 0 && m_tabs->isTabVisible(index) ? index : -1;
}

BookPage* BookTabs::activePage() const
{
    const int index = activeIndex();
    return index >= 0 ? m_pages.at(index) : nullptr;
}

QString BookTabs::caption(int index) const
{
    return m_books.at(index).name;
}

int BookTabs::bookId(int index) const
{
    // The query tab and out-of-range indices give 0.
    return index >= 0 && index < bookTabCount ? m_books.at(index).id : 0;
}

void BookTabs::setBook(int index, const BookName& book)
{
    m_books[index] = book;
    // A tab caption takes "&" for a shortcut mark; a name shows as typed.
    m_tabs->setTabText(index, QString(book.name).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void BookTabs::renameBook(int bookId, const QString& name)
{
    // Checks all five book tabs, visible or not, and never renames anything for an id of 0 or
    // below.
    for (int index = 0; index < bookTabCount; ++index) {
        if (m_books.at(index).id == bookId && bookId > 0)
            setBook(index, {bookId, name});
    }
}

bool BookTabs::isTabVisible(int index) const
{
    return m_tabs->isTabVisible(index);
}

int BookTabs::bookTab(int bookId) const
{
    for (int index = 0; index < bookTabCount; ++index) {
        if (bookId > 0 && m_tabs->isTabVisible(index) && m_books.at(index).id == bookId)
            return index;
    }
    return -1;
}

int BookTabs::firstHiddenBookTab() const
{
    for (int index = 0; index < bookTabCount; ++index) {
        if (!m_tabs->isTabVisible(index))
            return index;
    }
    return -1;
}

void BookTabs::open(int index)
{
    // m_quiet keeps the currentChanged handler from emitting switched for this selection. The
    // final showSelectedPage covers the case where the index was already current and no signal
    // fires.
    m_quiet = true;
    m_tabs->setTabVisible(index, true);
    m_tabs->setCurrentIndex(index);
    m_quiet = false;
    showSelectedPage();
}

bool BookTabs::selectShownBookTab(int number)
{
    int shown = 0;
    for (int index = 0; index < bookTabCount; ++index) {
        // number counts only visible book tabs, from 1: with tabs 0, 2 and 3 shown, number 2
        // selects tab 2.
        if (m_tabs->isTabVisible(index) && ++shown == number)
            return select(index);
    }
    return false;
}

bool BookTabs::select(int index)
{
    if (!m_tabs->isTabVisible(index))
        return false;
    // Unlike open, this reports switched through currentChanged when the tab changes.
    m_tabs->setCurrentIndex(index);
    return true;
}

void BookTabs::closeActive()
{
    closeTab(activeIndex());
}

void BookTabs::closeTab(int index)
{
    if (index < 0)
        return;
    m_quiet = true;
    m_tabs->setTabVisible(index, false);
    // The query tab keeps its fixed caption; only a book tab loses its book.
    if (index < bookTabCount)
        setBook(index, {});
    m_quiet = false;
    showSelectedPage();
}

void BookTabs::showSelectedPage()
{
    const int index = activeIndex();
    m_stack->setVisible(index >= 0);
    if (index >= 0)
        m_stack->setCurrentIndex(index);
}
