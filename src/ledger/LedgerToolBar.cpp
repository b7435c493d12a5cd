/*
 * Builds the ledger page's tool bar from a fixed list of commands, each a text-only QAction, and
 * turns every action's trigger into the single commandTriggered signal carrying its LedgerCommand.
 * The actions are kept in a map by command, so availability is set and read through each action's
 * enabled state rather than a separate flag.
 */
#include "ledger/LedgerToolBar.h"

#include <QAction>

LedgerToolBar::LedgerToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("ledgerToolBar"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The bar is fixed in place, and the order of the addCommand calls below is the order of the
    // buttons, with addSeparator dividing the groups.
    setMovable(false);
    // Ctrl+F stays the grid's find and F3 its find again, so the filter panel takes Ctrl+Shift+F.
    addCommand(LedgerCommand::Import, QStringLiteral("导入"), QStringLiteral("importAction"),
               {QKeySequence(Qt::CTRL | Qt::Key_I)}, QStringLiteral("Ctrl+I"));
    addCommand(LedgerCommand::Export, QStringLiteral("导出"), QStringLiteral("exportAction"),
               {QKeySequence(Qt::CTRL | Qt::Key_E)}, QStringLiteral("Ctrl+E"));
    addSeparator();
    addCommand(LedgerCommand::MonthlySummary, QStringLiteral("月收支汇总表"), QStringLiteral("summaryAction"),
               {QKeySequence(Qt::CTRL | Qt::Key_M)}, QStringLiteral("Ctrl+M"));
    addCommand(LedgerCommand::Print, QStringLiteral("打印"), QStringLiteral("printAction"),
               {QKeySequence(Qt::CTRL | Qt::Key_P)}, QStringLiteral("Ctrl+P"));
    addSeparator();
    addCommand(LedgerCommand::AdvancedQuery, QStringLiteral("高级查询"),
               QStringLiteral("advancedQueryAction"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q)},
               QStringLiteral("Ctrl+Shift+Q"));
    addCommand(LedgerCommand::Sort, QStringLiteral("排序"), QStringLiteral("sortAction"),
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, QStringLiteral("Ctrl+Shift+S"));
    addCommand(LedgerCommand::Filter, QStringLiteral("查询"), QStringLiteral("filterAction"),
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}, QStringLiteral("Ctrl+Shift+F"));
    addSeparator();
    // An empty key list gives this action no shortcut of its own, so the Delete key stays with the
    // grid while the tool tip still names it.
    addCommand(LedgerCommand::Delete, QStringLiteral("删除"), QStringLiteral("deleteAction"), {},
               QStringLiteral("Delete"));
    // Entry answers to two shortcuts, and its tool tip names both.
    addCommand(LedgerCommand::Entry, QStringLiteral("录入"), QStringLiteral("entryAction"),
               {QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::Key_Insert)},
               QStringLiteral("Ctrl+N, Insert"));
}

void LedgerToolBar::addCommand(LedgerCommand command, const QString& caption, const QString& objectName,
                               const QList<QKeySequence>& keys, const QString& keyNames)
{
    QAction* action = addAction(caption);
    action->setObjectName(objectName);
    action->setShortcuts(keys);
    action->setToolTip(caption + QStringLiteral(" (") + keyNames + QLatin1Char(')'));
    // The command is captured by value, so each action emits its own command through the one
    // shared signal.
    connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
    m_actions.insert(command, action);
}
void LedgerToolBar::setCommandAvailable(LedgerCommand command, bool available)
{
    // QMap::value yields a null pointer for a command never added, which is how commands without a
    // button fall through.
    if (QAction* action = m_actions.value(command))
        action->setEnabled(available);
}

bool LedgerToolBar::isCommandAvailable(LedgerCommand command) const
{
    const QAction* action = m_actions.value(command);
    return action && action->isEnabled();
}
