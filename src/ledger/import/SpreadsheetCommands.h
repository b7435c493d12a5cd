#pragma once

#include "ledger/LedgerCommand.h"

#include <QObject>

struct AppContext;
class ImportWindow;
class LedgerPage;
class QWidget;

// The ledger page's spreadsheet commands: "导入" opens the import window, whose saved books the
// page reloads when it closes; "导出" writes the active tab's grid to an .xlsx file.
class SpreadsheetCommands : public QObject
{
    Q_OBJECT
public:
    // The import window is created on first use, on top of windowParent; both commands become available.
    SpreadsheetCommands(AppContext& context, LedgerPage& page, QWidget* windowParent);

    ImportWindow* importWindow();
    // Asks for the file (the tab's caption proposed) and writes it; false when cancelled or failed.
    bool exportActiveTab();

private:
    void onCommand(LedgerCommand command);

    AppContext& m_context;
    LedgerPage& m_page;
    QWidget* m_windowParent;
    ImportWindow* m_importWindow = nullptr;
};
