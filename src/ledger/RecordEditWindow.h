#pragma once

#include "ledger/RecordWindow.h"

class QCheckBox;
class QLabel;
class QMenu;

// Window "收支修改": changes the record that is current in the ledger page's active grid and
// follows that grid's current record while it is open. Its lists are those of the loaded
// record's account book, and a modification keeps the record in that book.
class RecordEditWindow : public RecordWindow
{
    Q_OBJECT
public:
    RecordEditWindow(AppContext& context, LedgerPage& page, OperationCheck check, QWidget* parent = nullptr);

    int listBookId() override { return m_bookId; }
    // Shows the window (its lists reloaded when it was hidden) with the record of row of the
    // active grid.
    void open(int row);
    // The active grid's current row moved (by a click, the keys or a reload), or a row was
    // clicked, while the window is open.
    void follow(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void submit() override;
    void showListMenu(int list, const QPoint& globalPos) override;

private:
    void createOptions();
    void loadRecord(int row);
    void showRecordNumber(int row);

    QCheckBox* m_askBeforeModify;
    QCheckBox* m_reportModified;
    QPushButton* m_modify;
    QLabel* m_numberPanel;
    QMenu* m_listMenu;
    int m_bookId = 0;
    qint64 m_recordId = 0;
    bool m_optionsLoaded = false;
};
