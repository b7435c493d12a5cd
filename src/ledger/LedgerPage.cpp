#include "ledger/LedgerPage.h"

#include "common/NoWheelComboBox.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

LedgerPage::LedgerPage(QWidget* parent)
    : QWidget(parent), m_selector(new NoWheelComboBox(this)), m_tabs(new QTabBar(this))
{
    m_selector->setObjectName(QStringLiteral("bookSelector"));
    m_selector->setEditable(false);
    m_selector->setMinimumWidth(160);

    m_tabs->setObjectName(QStringLiteral("bookTabs"));
    m_tabs->setShape(QTabBar::RoundedEast);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(QStringLiteral("帐套1"));
    // Only the first tab is open at start; a hidden book tab has no caption until a book opens on it.
    for (int index = 1; index < bookTabCount; ++index)
        m_tabs->setTabVisible(m_tabs->addTab(QString()), false);
    m_tabs->insertTab(queryTab, QStringLiteral("高级查询页面"));
    m_tabs->setTabVisible(queryTab, false);
    m_tabs->setCurrentIndex(0);

    auto* selectorRow = new QHBoxLayout;
    selectorRow->addWidget(m_selector);
    selectorRow->addStretch();

    auto* bookArea = new QHBoxLayout;
    bookArea->addStretch();
    bookArea->addWidget(m_tabs, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 0, 4);
    layout->addLayout(selectorRow);
    layout->addLayout(bookArea, 1);
}

void LedgerPage::setBookNames(const QStringList& names)
{
    m_selector->clear();
    m_selector->addItems(names);
    m_selector->setCurrentIndex(-1);
}

QStringList LedgerPage::bookNames() const
{
    QStringList names;
    for (int i = 0; i < m_selector->count(); ++i)
        names.append(m_selector->itemText(i));
    return names;
}

void LedgerPage::selectBook(const QString& name)
{
    const int index = m_selector->findText(name);
    m_selector->setCurrentIndex(index >= 0 ? index : (m_selector->count() > 0 ? 0 : -1));
}

QString LedgerPage::currentBookName() const
{
    return m_selector->currentIndex() >= 0 ? m_selector->currentText() : QString();
}

int LedgerPage::activeTab() const
{
    return m_tabs->currentIndex();
}

void LedgerPage::setActiveTabCaption(const QString& caption)
{
    m_tabs->setTabText(m_tabs->currentIndex(), caption);
}

QString LedgerPage::tabCaption(int index) const
{
    return m_tabs->tabText(index);
}

bool LedgerPage::isTabVisible(int index) const
{
    return m_tabs->isTabVisible(index);
}
