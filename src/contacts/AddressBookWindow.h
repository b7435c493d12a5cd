#pragma once

#include "contacts/store/ContactCategory.h"

#include <QDialog>
#include <memory>
#include <vector>

struct AppContext;
class CategoryWindow;
class ContactFieldStore;
class ContactStore;
class ContactTableModel;
class DataGrid;
class EditContactWindow;
class FieldWindow;
class NewContactWindow;
class QAction;
class QComboBox;
class QLineEdit;
class QTimer;

// 通讯录: the contacts in a grid whose columns follow the field configuration, filtered by
// category or found by any field; it exports, prints, adds, edits and deletes them. Created with
// the main window: the columns and contacts load three seconds later, opened or not.
class AddressBookWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AddressBookWindow(AppContext& context, QWidget* parent = nullptr);
    ~AddressBookWindow() override;

    // Shows the window maximised, modal and above the others.
    void openWindow();
    // Lays the grid's columns out from the field configuration and, with reload, lists the
    // contacts anew as the filter or search last chose them (all at first).
    void setUpColumns(bool reload);

    DataGrid* grid() const { return m_grid; }
    CategoryWindow* categoryWindow() const { return m_categoryWindow; }
    FieldWindow* fieldWindow() const { return m_fieldWindow; }
    NewContactWindow* newContactWindow() const { return m_newWindow; }
    EditContactWindow* editContactWindow() const { return m_editWindow; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class View
    {
        All,
        Category,
        Search
    };

    QAction* addCommand(const QString& text, const char* objectName);
    void filter();
    void search();
    void requery();
    void loadLookup();
    void applyLookup();
    std::vector<ContactCategory> filterCategories() const;
    QString proposedName(const QString& suffix) const;
    QString chooseTarget(const QString& suffix, const QString& filter);
    void exportSpreadsheet();
    void exportCards();
    void deleteContacts();
    void editRow(int row);
    void newContact();
    void categoryAdded(qint64 id, const QString& name);
    void categoryRenamed(qint64 id, const QString& name);
    void categoryRemoved(qint64 id);

    AppContext& m_context;
    std::unique_ptr<ContactStore> m_store;
    std::unique_ptr<ContactFieldStore> m_fieldStore;
    ContactTableModel* m_model;
    QComboBox* m_filter;
    QLineEdit* m_searchText;
    DataGrid* m_grid;
    QTimer* m_columnTimer;
    CategoryWindow* m_categoryWindow;
    FieldWindow* m_fieldWindow;
    NewContactWindow* m_newWindow;
    EditContactWindow* m_editWindow;
    // The grid's category column shows these names for these ids.
    std::vector<ContactCategory> m_lookup;
    View m_view = View::All;
    qint64 m_viewCategory = 0;
    QString m_viewText;
    bool m_filterLoaded = false;
};
