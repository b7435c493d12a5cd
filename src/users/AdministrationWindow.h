#pragma once

#include "users/store/OperationGuard.h"

#include <QBoxLayout>
#include <QDialog>

struct AppContext;
class AddUserWindow;
class DataGrid;
class EditUserWindow;
class OperationPasswordWindow;
class PasswordCheckWindow;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class UserListModel;

// Window "系统管理", the administrator's only: his own user name and password, the ordinary users,
// the login options and the guards of the operations on records. Changes ask for the login
// password once per opening of the window.
class AdministrationWindow : public QDialog
{
    Q_OBJECT
public:
    AdministrationWindow(AppContext& context, OperationGuard& guard, QWidget* parent = nullptr);

signals:
    // The login state holds the administrator's new user name.
    void administratorRenamed();
    // The database was replaced by a backup: the program must start again on it.
    void databaseRestored();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QGroupBox* createAdministratorGroup();
    QGroupBox* createUsersGroup();
    QGroupBox* createOptionGroup(const QString& title, const QList<int>& boxes,
                                 QBoxLayout::Direction direction);
    void load();
    void reloadUsers(qint64 currentId = 0);

    bool askPassword(const QString& prompt);
    bool verified();

    void changeAdministrator();
    void addUser();
    void editUser(int row);
    void deleteUser();
    bool refuseDelete(qint64 id, const QString& userName);
    void optionClicked(QCheckBox* box, OperationGuard::Kind kind, bool checked);
    void setOperationPasswords();

    AppContext& m_context;
    OperationGuard& m_guard;
    QLineEdit* m_adminName = nullptr;
    QLineEdit* m_adminPassword = nullptr;
    QLineEdit* m_adminRepeat = nullptr;
    UserListModel* m_users;
    DataGrid* m_grid = nullptr;
    PasswordCheckWindow* m_check;
    AddUserWindow* m_addUser;
    EditUserWindow* m_editUser;
    OperationPasswordWindow* m_operationPasswords;
    bool m_loaded = false;
    bool m_verified = false;
};
