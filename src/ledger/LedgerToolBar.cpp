#include "ledger/LedgerToolBar.h"

#include <QAction>

LedgerToolBar::LedgerToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("ledgerToolBar"));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMovable(false);
    addCommand(LedgerCommand::Import, QStringLiteral("导入"), QStringLiteral("importAction"));
    addCommand(LedgerCommand::Export, QStringLiteral("导出"), QStringLiteral("exportAction"));
    addSeparator();
    addCommand(LedgerCommand::MonthlySummary, QStringLiteral("月收支汇总表"),
               QStringLiteral("summaryAction"));
    addCommand(LedgerCommand::Print, QStringLiteral("打印"), QStringLiteral("printAction"));
    addSeparator();
    addCommand(LedgerCommand::AdvancedQuery, QStringLiteral("高级查询"),
               QStringLiteral("advancedQueryAction"));
    addCommand(LedgerCommand::Sort, QStringLiteral("排序"), QStringLiteral("sortAction"));
    addCommand(LedgerCommand::Filter, QStringLiteral("查询"), QStringLiteral("filterAction"));
    addSeparator();
    addCommand(LedgerCommand::Delete, QStringLiteral("删除"), QStringLiteral("deleteAction"));
    addCommand(LedgerCommand::Entry, QStringLiteral("录入"), QStringLiteral("entryAction"));
}

void LedgerToolBar::addCommand(LedgerCommand command, const QString& caption, const QString& objectName)
{
    QAction* action = addAction(caption);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
    m_actions.insert(command, action);
}

void LedgerToolBar::setCommandAvailable(LedgerCommand command, bool available)
{
    if (QAction* action = m_actions.value(command))
        action->setEnabled(available);
}

bool LedgerToolBar::isCommandAvailable(LedgerCommand command) const
{
    const QAction* action = m_actions.value(command);
    return action && action->isEnabled();
}
