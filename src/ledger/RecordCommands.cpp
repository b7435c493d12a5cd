/*
 * Connects the ledger page's entry, edit and delete commands to two record windows built in the
 * constructor and to a delete path on the page. onCommand sends each requested command to its
 * handler, and the entry and edit handlers each refuse to open while the other window is visible.
 * While the edit window is visible, row clicks and current-row changes on the page move it to that
 * row. A delete runs the delete check, then needs a selection and a yes to a count confirmation,
 * and then the page deletes.
 */
#include "ledger/RecordCommands.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "ledger/EntryWindow.h"
#include "ledger/LedgerPage.h"
#include "ledger/RecordEditWindow.h"
#include "ledger/store/RecordTableModel.h"

#include <algorithm>

// The entry and modify checks go to their windows; only the remove check stays here. This object
// and both windows share windowParent as parent.
RecordCommands::RecordCommands(AppContext& context, LedgerPage& page, Checks checks, QWidget* windowParent)
    : QObject(windowParent), m_context(context), m_page(page), m_deleteCheck(std::move(checks.remove)),
      m_entry(new EntryWindow(context, page, std::move(checks.entry), windowParent)),
      m_edit(new RecordEditWindow(context, page, std::move(checks.modify), windowParent))
{
    for (LedgerCommand command : {LedgerCommand::Entry, LedgerCommand::Delete, LedgerCommand::Edit})
        page.setCommandAvailable(command, true);
    connect(&page, &LedgerPage::commandRequested, this, &RecordCommands::onCommand);
    // The window edits the record the grid shows as current, however the current row moved.
    const auto follow = [this](int row) {
        // A negative row is passed over, so the window keeps the record it shows.
        if (m_edit->isVisible() && row >= 0)
            m_edit->follow(row);
    };
    connect(&page, &LedgerPage::recordClicked, this, follow);
    connect(&page, &LedgerPage::currentRecordChanged, this, follow);
}

void RecordCommands::onCommand(LedgerCommand command)
{
    switch (command) {
    case LedgerCommand::Entry:
        // The two record windows are never open together.
        if (m_edit->isVisible())
            return;
        m_entry->show();
        m_entry->raise();
        m_entry->activateWindow();
        return;
    case LedgerCommand::Edit:
        openEditWindow();
        return;
    case LedgerCommand::Delete:
        deleteSelectedRecords();
        return;
    default:
        return;
    }
}

void RecordCommands::openEditWindow()
{
    const RecordTableModel* model = m_page.activeModel();
    if (!model || model->rowCount() == 0 || m_entry->isVisible())
        return;
    // With no current row, the first row opens; the check above makes sure there is one.
    m_edit->open(std::max(m_page.currentRow(), 0));
    m_edit->activateWindow();
}

void RecordCommands::deleteSelectedRecords()
{
    const RecordTableModel* model = m_page.activeModel();
    // The delete check runs before the selection is counted, so it is asked even when nothing
    // turns out to be selected.
    if (!model || model->rowCount() == 0 || !m_deleteCheck())
        return;
    const int count = m_page.selectedRowCount();
    if (count == 0) {
        m_context.prompt.info(
            QStringLiteral("请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据"));
        return;
    }
    // With three rows selected the question reads "你选择了 3 条数据，真要删除吗？".
    if (!m_context.prompt.askYesNo(QStringLiteral("你选择了 ") + QString::number(count) +
                                       QStringLiteral(" 条数据，真要删除吗？"),
                                   Prompt::Icon::Warning))
        return;
    // All or none: after a failure every record is still there, and still selected.
    if (!m_page.deleteSelectedRows())
        m_context.prompt.error(m_context.db.lastError());
}
