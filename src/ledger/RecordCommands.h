#pragma once

#include "ledger/LedgerCommand.h"
#include "ledger/RecordWindow.h"

#include <QObject>

struct AppContext;
class EntryWindow;
class LedgerPage;
class RecordEditWindow;

// The ledger page's commands on records: "录入" opens the entry window, "修改" and a double click
// open the record edit window on the current record, which that window then follows, and
// "删除" deletes the selected records. Each asks the operation password of its kind.
class RecordCommands : public QObject
{
    Q_OBJECT
public:
    struct Checks
    {
        RecordWindow::OperationCheck entry;
        RecordWindow::OperationCheck remove;
        RecordWindow::OperationCheck modify;
    };

    // The windows are created here, on top of windowParent; the page's three commands become available.
    RecordCommands(AppContext& context, LedgerPage& page, Checks checks, QWidget* windowParent);

    EntryWindow* entryWindow() const { return m_entry; }
    RecordEditWindow* editWindow() const { return m_edit; }

private:
    void onCommand(LedgerCommand command);
    void openEditWindow();
    void deleteSelectedRecords();

    AppContext& m_context;
    LedgerPage& m_page;
    RecordWindow::OperationCheck m_deleteCheck;
    EntryWindow* m_entry;
    RecordEditWindow* m_edit;
};
