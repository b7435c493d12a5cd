#pragma once

#include "ledger/LedgerCommand.h"

#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QToolBar>

class QAction;

// The ledger page's tool bar: "导入", "导出", "月收支汇总表", "打印", "高级查询", "排序", "查询",
// "删除", "录入", in groups divided by separators. Each command has keys of its own, named in its
// tool tip; Delete belongs to the grid, where the rows it deletes are selected.
class LedgerToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit LedgerToolBar(QWidget* parent = nullptr);

    // Commands without a button here are ignored.
    void setCommandAvailable(LedgerCommand command, bool available);
    bool isCommandAvailable(LedgerCommand command) const;

signals:
    void commandTriggered(LedgerCommand command);

private:
    // keyNames: the keys as the tool tip names them, in the words the user guide uses.
    void addCommand(LedgerCommand command, const QString& caption, const QString& objectName,
                    const QList<QKeySequence>& keys, const QString& keyNames);

    QMap<LedgerCommand, QAction*> m_actions;
};
