#pragma once

#include "budget/BudgetPeriod.h"
#include "budget/store/BudgetLine.h"
#include "budget/store/BudgetStore.h"
#include "ledger/store/LookupListStore.h"

#include <QDialog>
#include <optional>

struct AppContext;
class NumberEdit;
class NoWheelComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The form shared by 新建预算 and 修改预算: the book and month it writes to, the four lists a
// line is narrowed by (人员, 支付方式, 类别, 项目, each starting with "全部"), the amount and the
// sign, and the one button that saves.
class BudgetLineWindow : public QDialog
{
    Q_OBJECT
signals:
    // A line was stored; the page shows it at once.
    void linesChanged();

protected:
    BudgetLineWindow(AppContext& context, const QString& title, const QString& buttonText, QWidget* parent);

    // Shows the book and month and fills 人员, 支付方式 and 类别 from the book's lookup lists;
    // the amount is 0 and nothing is selected yet.
    void prepare(const BudgetPeriod& period);
    // "全部" followed by the items of the category; "全部" alone for the category "全部".
    void fillItems(const QString& category);
    // Selects the entry equal to value, letter case ignored, or "全部" for an empty value. A value
    // the list no longer holds is added in red and selected, so saving keeps it as stored.
    static void selectValue(QListWidget* list, const QString& value);
    static void selectFirst(QListWidget* list);

    // The line the fields describe, for the page's book and month; empty (after telling the user
    // why) when the amount is no number or a list has no selection.
    std::optional<BudgetLine> lineFromFields();

    virtual void save() = 0;

    AppContext& m_context;
    BudgetStore m_store;
    LookupListStore m_lists;
    BudgetPeriod m_period;
    QLineEdit* m_book;
    QLineEdit* m_month;
    QListWidget* m_people;
    QListWidget* m_methods;
    QListWidget* m_categories;
    QListWidget* m_items;
    NumberEdit* m_amount;
    QLabel* m_amountMessage;
    NoWheelComboBox* m_sign;
    QPushButton* m_saveButton;

private:
    void fillList(QListWidget* list, const QString& key);
    void onCategoryChanged();
};
