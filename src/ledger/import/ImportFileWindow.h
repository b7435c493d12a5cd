#pragma once

#include "data/Record.h"
#include "ledger/store/BookName.h"

#include <QDialog>
#include <vector>

struct AppContext;
class NoWheelComboBox;
class NoWheelSpinBox;
class QProgressBar;
class QPushButton;

// The file-choice window of the import: the book the records go to, the worksheet's number, a
// progress bar, "选择文件" and "取消". The chosen sheet is read on a worker thread while the
// bar moves, then its rows become records a chunk at a time, each chunk handed on through
// recordsRead() and the window repainting in between. A bad cell ends the import at its row
// with the rows before handed on and the window left open; "取消" ends it after the rows read.
class ImportFileWindow : public QDialog
{
    Q_OBJECT
public:
    // Rows turned into records between two repaints.
    static constexpr int chunkRows = 500;

    explicit ImportFileWindow(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally with the selector's books and selection, the sheet number kept
    // from the last time and the progress bar at 0.
    int choose(const QList<BookName>& books, int selectedBookId);

    bool isImporting() const { return m_importing; }

signals:
    void recordsRead(const std::vector<Record>& records);

public slots:
    void reject() override;

private:
    void chooseFile();
    void import(const QString& path, int bookId, int sheetNumber);
    void setImporting(bool importing);

    AppContext& m_context;
    NoWheelComboBox* m_book;
    NoWheelSpinBox* m_sheet;
    QProgressBar* m_progress;
    QPushButton* m_chooseFile;
    QPushButton* m_cancel;
    bool m_importing = false;
    bool m_cancelled = false;
};
