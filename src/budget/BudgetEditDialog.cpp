/*
 * The edit variant of the shared line form. edit loads a stored line into the fields and runs
 * modally, and save writes the fields back under that line's id, keeping the sign it was stored
 * with.
 */
#include "budget/BudgetEditDialog.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "ledger/NumberEdit.h"

#include <QListWidget>

BudgetEditDialog::BudgetEditDialog(AppContext& context, QWidget* parent)
    : BudgetLineWindow(context, QStringLiteral("修改预算"), QStringLiteral("修改"), parent)
{
    setObjectName(QStringLiteral("budgetEditDialog"));
    // The sign cannot be changed here; save also restores the stored sign, whatever the combo
    // shows.
    m_sign->setEnabled(false);
}

void BudgetEditDialog::edit(const BudgetPeriod& period, const BudgetLine& line)
{
    m_line = line;
    m_changed = false;
    prepare(period);
    selectValue(m_people, line.people);
    selectValue(m_methods, line.fangshi);
    // Selecting the category fills the items from it, also for a category no longer listed.
    selectValue(m_categories, line.leibie);
    selectValue(m_items, line.xiangmu);
    m_sign->setCurrentIndex(m_sign->findText(line.szflag));
    m_amount->setValue(line.ysjine);
    exec();
}

void BudgetEditDialog::save()
{
    std::optional<BudgetLine> line = lineFromFields();
    if (!line)
        return;
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要修改该预算吗？"), Prompt::Icon::Warning))
        return;
    line->id = m_line.id;
    line->szflag = m_line.szflag;
    if (!m_store.update(*line)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    // Keeping the saved line means a second save in the same opening uses the same id and sign
    // again.
    m_line = *line;
    m_changed = true;
    emit linesChanged();
    m_context.prompt.info(QStringLiteral("修改成功"));
}
