#pragma once

#include "budget/BudgetLineWindow.h"

// Window 新建预算: adds budget lines to the page's book and month. It stays open for further
// lines, its fields keeping their values.
class BudgetNewDialog : public BudgetLineWindow
{
    Q_OBJECT
public:
    explicit BudgetNewDialog(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally for the period, "全部" selected in every list.
    void addTo(const BudgetPeriod& period);
    // Whether a line was added since the window last opened.
    bool addedAny() const { return m_added; }

protected:
    void save() override;

private:
    bool m_added = false;
};
