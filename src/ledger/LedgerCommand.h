#pragma once

// The commands of the ledger page that start another window or act on the active grid.
// Those whose windows are not part of the program yet stay unavailable (their controls
// disabled) until the main window wires them and makes them available.
enum class LedgerCommand
{
    Import,
    Export,
    MonthlySummary,
    Print,
    AdvancedQuery,
    Sort,
    Filter,
    Delete,
    Entry,
    // The context menu's "修改" and a double click on a grid.
    Edit,
    // The button beside the account-book selector.
    EditBooks,
};
