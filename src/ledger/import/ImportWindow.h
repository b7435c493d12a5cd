#pragma once

#include "ledger/import/store/ImportStore.h"
#include "ledger/import/store/StagedRecords.h"
#include "ledger/store/BookDirectory.h"
#include "ledger/store/BookName.h"

#include <QColor>
#include <QSet>
#include <QWidget>
#include <functional>

struct AppContext;
class DataGrid;
class ImportFileWindow;
class QLabel;
class QPushButton;

// Window 导入EXCEL数据: the records read from spreadsheet files wait in a staging grid, where the
// user reviews and prunes them, until "保存" stores them all in one go. Rows equal to a record
// the book holds already are shown in purple and counted in the notice line; "删除重复" takes
// them out. Nothing reaches the ledger before "保存".
class ImportWindow : public QWidget
{
    Q_OBJECT
public:
    static QString notice()
    {
        return QStringLiteral("注意：导入的数据并未真正入库，要点击保存按钮才真正入库。");
    }
    // The text colour of a staged row that the book holds already.
    static QColor duplicateColor() { return QColor(128, 0, 160); }

    // books and selectedBookId give the ledger selector's entries and selection when 导入 is pressed.
    ImportWindow(AppContext& context, std::function<QList<BookName>()> books,
                 std::function<int()> selectedBookId, QWidget* parent = nullptr);
    ~ImportWindow() override;

    // Discards the rows left unsaved from last time and shows the window; brings it to the front
    // when it is shown already.
    void open();

    const StagedRecords& staged() const { return m_staged; }
    DataGrid* grid() const { return m_grid; }
    ImportFileWindow* fileWindow() const { return m_fileWindow; }

signals:
    // The window closed; records were saved into these books since it was opened.
    void closed(const QList<int>& savedBookIds);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void importFile();
    void stage(const std::vector<Record>& records);
    void deleteSelected();
    void removeDuplicates();
    void save();
    // Asks whether to add the values the lists lack; false when the user cancels the save.
    bool askListValues(const QList<ListValue>& missing, QList<ListValue>* added);
    void updateNotice();

    AppContext& m_context;
    std::function<QList<BookName>()> m_books;
    std::function<int()> m_selectedBookId;
    BookDirectory m_directory;
    ImportStore m_store;
    StagedRecords m_staged;
    QLabel* m_notice;
    QPushButton* m_import;
    QPushButton* m_save;
    QPushButton* m_delete;
    QPushButton* m_removeDuplicates;
    DataGrid* m_grid;
    ImportFileWindow* m_fileWindow;
    QSet<int> m_savedBooks;
};
