#pragma once

#include "contacts/store/ContactStore.h"

#include <QDialog>

struct AppContext;
class PasswordCheckWindow;
class QComboBox;
class QLineEdit;

// 编辑类别: adds, renames and deletes contact categories. Deleting one deletes its contacts and
// asks for the login password first. Each change is announced, so the address book's category
// filter follows at once.
class CategoryWindow : public QDialog
{
    Q_OBJECT
public:
    CategoryWindow(AppContext& context, ContactStore& store, QWidget* parent = nullptr);

signals:
    void categoryAdded(qint64 id, const QString& name);
    void categoryRenamed(qint64 id, const QString& name);
    void categoryRemoved(qint64 id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void add();
    void rename();
    void remove();
    // Says why a name was refused; false when nothing was refused.
    bool refuseName(ContactStore::NameOutcome outcome);

    AppContext& m_context;
    ContactStore& m_store;
    QComboBox* m_list;
    QLineEdit* m_name;
    PasswordCheckWindow* m_passwordCheck;
    bool m_loaded = false;
};
