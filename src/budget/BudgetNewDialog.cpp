/*
 * The new-line variant of the shared form. addTo resets the form, selects "全部" in every list and
 * expenditure as the sign, clears the added flag and runs modally. Each save adds one line and
 * leaves the window open.
 */
#include "budget/BudgetNewDialog.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"

#include <QListWidget>

BudgetNewDialog::BudgetNewDialog(AppContext& context, QWidget* parent)
    : BudgetLineWindow(context, QStringLiteral("新建预算"), QStringLiteral("添加"), parent)
{
    setObjectName(QStringLiteral("budgetNewDialog"));
}

void BudgetNewDialog::addTo(const BudgetPeriod& period)
{
    prepare(period);
    // The items need no call here, because prepare's fillItems has already selected their "全部".
    for (QListWidget* list : {m_people, m_methods, m_categories})
        selectFirst(list);
    m_sign->setCurrentIndex(0);
    m_added = false;
    exec();
}

void BudgetNewDialog::save()
{
    std::optional<BudgetLine> line = lineFromFields();
    if (!line)
        return;
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要添加该预算吗？"), Prompt::Icon::Warning))
        return;
    if (!m_store.add(*line)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    // The flag lets the page refresh its report once the modal window has closed.
    m_added = true;
    emit linesChanged();
    m_context.prompt.info(QStringLiteral("添加成功"));
}
