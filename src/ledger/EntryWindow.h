#pragma once

#include "ledger/RecordWindow.h"
#include "ledger/store/BookName.h"

class LookupCopyCommands;
class QCheckBox;
class QLabel;
class QMenu;

// Window "收支录入": records are entered into the account book chosen in 帐套, one after another.
// 帐套 follows the ledger page's selector, and choosing a book here opens it on the page. The
// clear-after-save boxes and the two options are settings; the counter counts the records saved
// since the window was last shown.
class EntryWindow : public RecordWindow
{
    Q_OBJECT
public:
    EntryWindow(AppContext& context, LedgerPage& page, OperationCheck check, QWidget* parent = nullptr);

    // The book selected in 帐套, 0 when none is selected.
    int listBookId() override;

    // What the windows that copy and move lookup lists read and change here.
    using RecordWindow::reloadLists;
    // The entries of 帐套, by id.
    QList<BookName> books() const;
    // The values of a list box (LookupListInfo::Index) and its selected value.
    QStringList listValues(int list) const;
    std::optional<QString> selectedValue(int list) const;
    // Appended to the list box and the field's drop-down; selections and texts stay.
    void appendListValues(int list, const QStringList& values);
    // The list box's selected value leaves it and the field's drop-down; the text stays.
    void takeSelectedValue(int list);
    // Empties the items list box and the item field.
    void clearItems();

protected:
    void showEvent(QShowEvent* event) override;
    void submit() override;
    void showListMenu(int list, const QPoint& globalPos) override;
    bool requireBook() override;

private:
    void createOptions();
    void connectBoxKeys();
    QMenu* createListMenu();
    void loadOptions();
    void storeOption(QCheckBox* box);
    void onBookChosen(int index);
    void onPageBookChanged(int bookId);
    void selectBook(int bookId);
    void deleteWholeList();
    void copyList();
    void copyBook();
    void transfer();
    void clearAfterSave();
    void showCounter();

    QCheckBox* m_askBeforeSave;
    QCheckBox* m_reportSaved;
    QCheckBox* m_clearAll;
    QPushButton* m_save;
    QLabel* m_counterPanel;
    QMenu* m_listMenu = nullptr;
    LookupCopyCommands* m_copyCommands;
    QAction* m_deleteAll = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_transferSeparator = nullptr;
    QAction* m_transfer = nullptr;
    int m_counter = 0;
    bool m_optionsLoaded = false;
    bool m_loadingOptions = false;
};
