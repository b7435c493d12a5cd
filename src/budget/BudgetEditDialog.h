#pragma once

#include "budget/BudgetLineWindow.h"

// Window 修改预算: changes one budget line of the page's month. The sign stays; the window stays
// open after saving.
class BudgetEditDialog : public BudgetLineWindow
{
    Q_OBJECT
public:
    explicit BudgetEditDialog(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally with the line's stored values selected.
    void edit(const BudgetPeriod& period, const BudgetLine& line);
    // Whether the line was changed since the window opened.
    bool changedAny() const { return m_changed; }

protected:
    void save() override;

private:
    BudgetLine m_line;
    bool m_changed = false;
};
