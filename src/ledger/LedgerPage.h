#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QTabBar;

// Page 日常收支表 of the main window: the account-book selector and the account-book tabs
// (tabs 1 to 5 hold account books, tab 6 the advanced query's result).
class LedgerPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int bookTabCount = 5;
    static constexpr int queryTab = 5;

    explicit LedgerPage(QWidget* parent = nullptr);

    // Replaces the selector's entries; none is selected afterwards.
    void setBookNames(const QStringList& names);
    QStringList bookNames() const;
    // Selects the entry with this name, or the first entry when no entry has it.
    void selectBook(const QString& name);
    // Text of the selected entry; empty when none is selected.
    QString currentBookName() const;

    int activeTab() const;
    void setActiveTabCaption(const QString& caption);
    QString tabCaption(int index) const;
    bool isTabVisible(int index) const;

private:
    QComboBox* m_selector;
    QTabBar* m_tabs;
};
