/*
 * Imports one worksheet into a chosen account book. choose() fills the book box and runs the
 * dialog modally, and choosing a file starts import(). import() loads the sheet on a worker thread
 * while a local event loop keeps the window painting. It then reads chunkRows rows at a time,
 * emits recordsRead for each chunk, and processes events in between so that 取消 can set
 * m_cancelled. While m_importing is true, the inputs are disabled and reject() only flags
 * cancellation.
 */
#include "ledger/import/ImportFileWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "ledger/import/NoWheelSpinBox.h"
#include "ledger/import/store/SheetImport.h"

#include <QApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

ImportFileWindow::ImportFileWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_book(new NoWheelComboBox(this)),
      m_sheet(new NoWheelSpinBox(this)), m_progress(new QProgressBar(this)),
      m_chooseFile(new QPushButton(QStringLiteral("选择文件"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this))
{
    setObjectName(QStringLiteral("importFileWindow"));
    setWindowTitle(QStringLiteral("导入EXCEL数据"));
    setModal(true);
    m_book->setObjectName(QStringLiteral("importBook"));
    m_book->setMinimumWidth(180);
    m_sheet->setObjectName(QStringLiteral("sheetNumber"));
    // Sheet numbers start at 1 and go up to 255.
    m_sheet->setRange(1, 255);
    m_sheet->setValue(1);
    m_progress->setObjectName(QStringLiteral("importProgress"));
    m_progress->setTextVisible(false);
    m_chooseFile->setObjectName(QStringLiteral("chooseFileButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("帐套："), m_book);
    fields->addRow(QStringLiteral("工作表号："), m_sheet);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_chooseFile);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_chooseFile, &QPushButton::clicked, this, &ImportFileWindow::chooseFile);
    connect(m_cancel, &QPushButton::clicked, this, &ImportFileWindow::reject);
}

int ImportFileWindow::choose(const QList<BookName>& books, int selectedBookId)
{
    m_book->clear();
    for (const BookName& book : books) {
        m_book->addItem(book.name, book.id);
        // When no book has selectedBookId, the current item stays where the first addItem put it:
        // the first book, if there are any.
        if (book.id == selectedBookId)
            m_book->setCurrentIndex(m_book->count() - 1);
    }
    // The bar is reset because the last import may have left it in busy mode or at its maximum.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    return exec();
}

void ImportFileWindow::reject()
{
    // While an import runs, 取消 and closing the window stop it; the import then closes the window.
    if (m_importing) {
        m_cancelled = true;
        return;
    }
    QDialog::reject();
}

void ImportFileWindow::chooseFile()
{
    // A second file choice during an import is ignored.
    if (m_importing)
        return;
    const QString path = m_context.prompt.openFile(QStringLiteral("选择文件"),
                                                   QStringLiteral("excel文件 (*.xls *.xlsx *.csv)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    import(path, m_book->currentData().toInt(), m_sheet->value());
}

void ImportFileWindow::setImporting(bool importing)
{
    m_importing = importing;
    m_book->setEnabled(!importing);
    m_sheet->setEnabled(!importing);
    m_chooseFile->setEnabled(!importing);
    if (importing)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ImportFileWindow::import(const QString& path, int bookId, int sheetNumber)
{
    m_cancelled = false;
    setImporting(true);
    SheetImport sheet(bookId);

    // The file is read whole on a worker thread; meanwhile the bar runs to and fro.
    m_progress->setRange(0, 0);
    bool loaded = false;
    // The lambda captures locals by reference. They outlive the thread because this function waits
    // for it and deletes it before returning.
    QThread* reader =
        QThread::create([&sheet, &loaded, &path, sheetNumber] { loaded = sheet.load(path, sheetNumber); });
    QEventLoop waiting;
    connect(reader, &QThread::finished, &waiting, &QEventLoop::quit);
    reader->start();
    // The local event loop runs until the thread finishes, then wait() joins it so that deleting
    // the thread object is allowed.
    waiting.exec();
    reader->wait();
    delete reader;

    // max(1, …) makes a zero-row sheet give the range 0..1 rather than 0..0, which would switch
    // the bar back to busy mode.
    m_progress->setRange(0, std::max(1, sheet.rowCount()));
    m_progress->setValue(0);
    // A load failure shows the reader's error and closes the dialog.
    if (!loaded) {
        setImporting(false);
        m_context.prompt.error(QStringLiteral("出错：检查EXCEL文件是否有打开，如果打开请关闭。\n") +
                               sheet.error());
        accept();
        return;
    }
    while (!m_cancelled && !sheet.atEnd()) {
        std::vector<Record> records;
        const bool read = sheet.readNext(chunkRows, &records);
        if (!records.empty())
            emit recordsRead(records);
        m_progress->setValue(sheet.position());
        // A bad row stops the import. The chunk's rows before it were already emitted above, and
        // the dialog stays open with importing off.
        if (!read) {
            setImporting(false);
            m_context.prompt.error(sheet.error() + QStringLiteral("，导入停在这一行，前面的行已导入。"));
            return;
        }
        // Processing events lets 取消 reach reject() and set m_cancelled, which the loop checks
        // before reading the next chunk.
        QApplication::processEvents();
    }
    // A cancelled import leaves the bar at the last row read. Both a finished and a cancelled
    // import close the dialog.
    if (!m_cancelled)
        m_progress->setValue(m_progress->maximum());
    setImporting(false);
    accept();
}
