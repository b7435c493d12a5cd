#pragma once

#include "budget/BudgetPeriod.h"
#include "budget/store/BudgetStore.h"

#include <QDialog>

struct AppContext;
class NoWheelComboBox;
class QListWidget;
class QPushButton;

// Window 复制预算表: copies every line of one stored month of the book onto the month the page
// shows, beside the lines it has.
class BudgetCopyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BudgetCopyDialog(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally with the years that hold lines of the period's book.
    void copyInto(const BudgetPeriod& period);

signals:
    // Lines were copied onto the period.
    void copied();

private:
    void showMonths();
    void copy();

    AppContext& m_context;
    BudgetStore m_store;
    BudgetPeriod m_period;
    NoWheelComboBox* m_years;
    QListWidget* m_months;
    QPushButton* m_copyButton;
};
