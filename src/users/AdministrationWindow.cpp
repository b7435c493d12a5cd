/*
 * Builds the administrator's dialog from five parts: his own name and password, the grid of
 * ordinary users, two groups of option check boxes and the backup group. Every change goes through
 * a password check that holds for one opening. askPassword sets m_verified only when the answer is
 * accepted while the dialog is visible; verified asks only while the flag is unset, and hideEvent
 * clears it. The user list, administrator name and saved option flags are read once, on the first
 * show. The add and edit windows report back through signals that reload the grid.
 */
#include "users/AdministrationWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "data/grid/DataGrid.h"
#include "users/AddUserWindow.h"
#include "users/BackupGroup.h"
#include "users/EditUserWindow.h"
#include "users/GridEditGroup.h"
#include "users/OperationPasswordWindow.h"
#include "users/PasswordCheckWindow.h"
#include "users/store/UserListModel.h"
#include "users/store/UserStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One check box of the option groups; a box's number is its position in options plus one.
struct Option
{
    const char* caption;
    // Whose acceptance a change withdraws; the login options count as entry.
    OperationGuard::Kind kind;
};

// Numbered 1 to 5 by createOptionGroup: box n uses options[n - 1] and is named form3CheckBox
// followed by n, the name its flag is saved under and found by in load.
const Option options[5] = {
    {"不需要输入用户名和密码，自动登录（自动登录会以管理员的帐号登录）", OperationGuard::Kind::Entry},
    {"登录时在登录框中列举出用户名", OperationGuard::Kind::Entry},
    {"录入", OperationGuard::Kind::Entry},
    {"删除", OperationGuard::Kind::Delete},
    {"修改", OperationGuard::Kind::Modify},
};

QString loginPasswordPrompt()
{
    return QStringLiteral("请输入登录密码");
}

} // namespace

AdministrationWindow::AdministrationWindow(AppContext& context, OperationGuard& guard, QWidget* parent)
    : QDialog(parent), m_context(context), m_guard(guard), m_users(new UserListModel(this)),
      m_check(new PasswordCheckWindow(context, this)), m_addUser(new AddUserWindow(context, this)),
      m_editUser(new EditUserWindow(context, this)),
      m_operationPasswords(new OperationPasswordWindow(context, guard, this))
{
    setObjectName(QStringLiteral("administrationWindow"));
    setWindowTitle(QStringLiteral("系统管理"));

    // Boxes 1 and 2 are stacked and boxes 3 to 5 form a row; the operations group then gets a
    // stretch and the button for the operation passwords after its boxes.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createAdministratorGroup());
    layout->addWidget(createUsersGroup(), 1);
    layout->addWidget(createOptionGroup(QStringLiteral("安全设置"), {1, 2}, QBoxLayout::TopToBottom));
    QGroupBox* operations =
        createOptionGroup(QStringLiteral("密码操作（只限于收支数据）"), {3, 4, 5}, QBoxLayout::LeftToRight);
    auto* setPasswords = new QPushButton(QStringLiteral("设置密码"), operations);
    setPasswords->setObjectName(QStringLiteral("setPasswordsButton"));
    // createOptionGroup always gives its group a QBoxLayout, so this cast holds.
    auto* operationsLayout = static_cast<QBoxLayout*>(operations->layout());
    operationsLayout->addStretch();
    operationsLayout->addWidget(setPasswords);
    connect(setPasswords, &QPushButton::clicked, this, &AdministrationWindow::setOperationPasswords);
    layout->addWidget(operations);
    // The backup group uses the same per-opening password check as the rest of this dialog.
    auto* backups = new BackupGroup(
        context, [this] { return verified(); }, this);
    connect(backups, &BackupGroup::restored, this, &AdministrationWindow::databaseRestored);
    layout->addWidget(backups);
    resize(500, 620);
    // Return in any field must not press a button of this window: the first one changes the
    // administrator's name and password.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Buttons of the child windows (add, edit, password) belong to their own windows, so they
        // keep their default behaviour.
        if (button->window() == this)
            button->setAutoDefault(false);
    }

    connect(m_addUser, &AddUserWindow::userAdded, this, [this] { reloadUsers(); });
    // After an edit the grid is reloaded with the edited user's row kept current; with no current
    // row, id 0 makes reloadUsers fall back to the first row.
    connect(m_editUser, &EditUserWindow::userChanged, this, [this] {
        const int row = m_grid->currentRow();
        reloadUsers(row >= 0 ? m_users->user(row).id : 0);
    });
}

QGroupBox* AdministrationWindow::createAdministratorGroup()
{
    auto* group = new QGroupBox(QStringLiteral("管理员"), this);
    m_adminName = new QLineEdit(group);
    m_adminName->setObjectName(QStringLiteral("adminName"));
    m_adminPassword = new QLineEdit(group);
    m_adminPassword->setObjectName(QStringLiteral("adminPassword"));
    m_adminRepeat = new QLineEdit(group);
    m_adminRepeat->setObjectName(QStringLiteral("adminRepeat"));
    for (QLineEdit* field : {m_adminPassword, m_adminRepeat})
        field->setEchoMode(QLineEdit::Password);
    auto* change = new QPushButton(QStringLiteral("修改"), group);
    change->setObjectName(QStringLiteral("changeAdminButton"));

    auto* layout = new QGridLayout(group);
    layout->addWidget(new QLabel(QStringLiteral("用户名："), group), 0, 0);
    layout->addWidget(m_adminName, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("密码："), group), 1, 0);
    layout->addWidget(m_adminPassword, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("重输密码："), group), 2, 0);
    layout->addWidget(m_adminRepeat, 2, 1);
    layout->addWidget(change, 2, 2);
    layout->setColumnStretch(1, 1);
    connect(change, &QPushButton::clicked, this, &AdministrationWindow::changeAdministrator);
    return group;
}

QGroupBox* AdministrationWindow::createUsersGroup()
{
    // GridEditGroup supplies the grid and its add and delete buttons; a double-click on a row
    // opens the editor.
    auto* group =
        new GridEditGroup(QStringLiteral("普通用户"), QStringLiteral("User"), m_context.prompt, this);
    m_grid = group->grid();
    m_grid->setRowModel(m_users);
    m_grid->setColumns(
        {GridColumn{.field = QStringLiteral("username"), .title = QStringLiteral("用户名"), .width = 120},
         GridColumn{.field = QStringLiteral("truename"), .title = QStringLiteral("姓名"), .width = 120}});

    connect(group, &GridEditGroup::addClicked, this, &AdministrationWindow::addUser);
    connect(group, &GridEditGroup::deleteClicked, this, &AdministrationWindow::deleteUser);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &AdministrationWindow::editUser);
    return group;
}

QGroupBox* AdministrationWindow::createOptionGroup(const QString& title, const QList<int>& boxes,
                                                   QBoxLayout::Direction direction)
{
    auto* group = new QGroupBox(title, this);
    auto* layout = new QBoxLayout(direction, group);
    // Each box's clicked signal carries its option's kind, so optionClicked knows which acceptance
    // to withdraw.
    for (int number : boxes) {
        const Option& option = options[number - 1];
        auto* box = new QCheckBox(QString::fromUtf8(option.caption), group);
        box->setObjectName(QStringLiteral("form3CheckBox%1").arg(number));
        layout->addWidget(box);
        // clicked comes only from the user, never from loading the settings.
        connect(box, &QCheckBox::clicked, this,
                [this, box, kind = option.kind](bool checked) { optionClicked(box, kind, checked); });
    }
    return group;
}

void AdministrationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Password fields are cleared on every show; the data is loaded only once per dialog object.
    m_adminPassword->clear();
    m_adminRepeat->clear();
    if (m_loaded)
        return;
    m_loaded = true;
    load();
}

void AdministrationWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // With the flag reset, the next opening asks for the login password again before any change.
    m_verified = false;
    // Typed passwords do not stay in memory while the window is not in use.
    m_adminPassword->clear();
    m_adminRepeat->clear();
}

void AdministrationWindow::load()
{
    reloadUsers();
    m_adminName->setText(UserStore(m_context.db).administratorUserName());
    m_adminPassword->setFocus();
    // Flags are matched to boxes by object name, and a saved key with no such box is ignored.
    // setChecked emits no clicked, so loading neither asks for a password nor withdraws any
    // acceptance.
    const QHash<QString, bool> flags = m_context.settings.flags(QStringLiteral("form3CheckBox"));
    for (auto it = flags.cbegin(); it != flags.cend(); ++it) {
        if (auto* box = findChild<QCheckBox*>(it.key()))
            box->setChecked(it.value());
    }
}

void AdministrationWindow::reloadUsers(qint64 currentId)
{
    m_users->setUsers(UserStore(m_context.db).ordinaryUsers());
    if (m_users->rowCount() == 0)
        return;
    // With currentId 0 (the default) and no matching user, the first row is chosen; an empty list
    // leaves the grid without a current row.
    int row = 0;
    for (int r = 0; r < m_users->rowCount(); ++r) {
        if (m_users->user(r).id == currentId)
            row = r;
    }
    m_grid->setCurrentRow(row);
}

bool AdministrationWindow::askPassword(const QString& prompt)
{
    const bool accepted = m_check->ask(prompt);
    // Only an answer given while this window shows spares the rest of this opening.
    if (accepted && isVisible())
        m_verified = true;
    // The caller still gets the answer itself, so a check made while hidden counts once but is not
    // remembered.
    return accepted;
}

bool AdministrationWindow::verified()
{
    // Asks at most once per opening; a refused or cancelled check leaves the flag unset and
    // returns false.
    if (!m_verified)
        askPassword(loginPasswordPrompt());
    return m_verified;
}

void AdministrationWindow::changeAdministrator()
{
    const QString userName = m_adminName->text().trimmed();
    const QString password = m_adminPassword->text().trimmed();
    UserStore users(m_context.db);
    // Only the name problems that stop the change are reported; AdministratorDisplayName lets the
    // change go on.
    switch (users.checkAdministratorName(userName)) {
    case UserStore::NameProblem::EmptyUserName:
        m_context.prompt.error(QStringLiteral("管理员的用户名不能为空"));
        m_adminName->setFocus();
        return;
    case UserStore::NameProblem::BracketInUserName:
        m_context.prompt.error(QStringLiteral("用户名不能含有“]”"));
        m_adminName->setFocus();
        return;
    case UserStore::NameProblem::UserNameTaken:
        m_context.prompt.error(QStringLiteral("已存在该用户名，不能修改"));
        m_adminName->setFocus();
        return;
    case UserStore::NameProblem::AdministratorDisplayName:
    case UserStore::NameProblem::None:
        break;
    }
    // Both password fields are compared after trimming, and the trimmed text is what gets stored.
    if (password != m_adminRepeat->text().trimmed()) {
        m_context.prompt.error(QStringLiteral("两次输入密码不一样，请重输"));
        m_adminPassword->setFocus();
        return;
    }
    // When verified in this opening, a yes/no confirmation is enough. Otherwise the login password
    // is asked, and an acceptance while the dialog is hidden, which leaves m_verified unset,
    // counts as failure.
    if (m_verified) {
        if (!m_context.prompt.askYesNo(QStringLiteral("真的要修改用户名或密码吗？"), Prompt::Icon::Warning))
            return;
    } else if (!askPassword(QStringLiteral("请输入旧密码")) || !m_verified) {
        // The check comes before the change, so it confirms the old password.
        m_context.prompt.error(QStringLiteral("修改失败"));
        return;
    }
    if (!users.changeAdministrator(userName, password)) {
        // The unique index decides when another program took the name meanwhile; the check
        // below runs statements of its own, so the reason is taken first.
        const QString reason = m_context.db.lastError();
        m_context.prompt.error(users.checkAdministratorName(userName) == UserStore::NameProblem::UserNameTaken
                                   ? QStringLiteral("已存在该用户名，不能修改")
                                   : reason);
        return;
    }
    // The session holds the new name too, so deleteProblem and other calls given session.userName
    // keep matching; administratorRenamed tells the other windows.
    m_adminName->setText(userName);
    m_context.session.userName = userName;
    emit administratorRenamed();
    m_context.prompt.info(QStringLiteral("修改成功"));
}

void AdministrationWindow::addUser()
{
    // Adding and editing a user both need the password for this opening first.
    if (!verified())
        return;
    m_addUser->open();
}

void AdministrationWindow::editUser(int row)
{
    // The row comes from the grid's double-click and is checked against the model before use.
    if (row < 0 || row >= m_users->rowCount() || !verified())
        return;
    m_editUser->edit(m_users->user(row));
    m_editUser->open();
}

bool AdministrationWindow::refuseDelete(qint64 id, const QString& userName)
{
    // Returns true when the delete must not happen, after showing why; the final return covers a
    // value outside the enum.
    switch (UserStore(m_context.db).deleteProblem(id, m_context.session.userName)) {
    case UserStore::DeleteProblem::None:
        return false;
    case UserStore::DeleteProblem::Missing:
        // Gone already (another program run): show the list as it is now.
        reloadUsers();
        return true;
    case UserStore::DeleteProblem::LoggedIn:
        m_context.prompt.error(QStringLiteral("不能删除当前登录的用户"));
        return true;
    case UserStore::DeleteProblem::OwnsBook:
        m_context.prompt.error(QStringLiteral("用户[") + userName +
                               QStringLiteral("]拥有私人帐套，不能被删除"));
        return true;
    }
    return true;
}

void AdministrationWindow::deleteUser()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_users->rowCount())
        return;
    const UserStore::User user = m_users->user(row);
    // Reasons known from the database are shown before the confirmation and the password check, so
    // no one is asked about a delete that cannot happen.
    if (refuseDelete(user.id, user.userName))
        return;
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要删除用户[") + user.userName +
                                       QStringLiteral("]吗？"),
                                   Prompt::Icon::Warning))
        return;
    if (!verified())
        return;
    if (!UserStore(m_context.db).deleteUser(user.id, m_context.session.userName)) {
        // A failed delete is checked again: a refusal found now, such as a user deleted meanwhile,
        // is shown instead of the raw database error.
        if (!refuseDelete(user.id, user.userName))
            m_context.prompt.error(m_context.db.lastError());
        return;
    }
    reloadUsers();
}

void AdministrationWindow::optionClicked(QCheckBox* box, OperationGuard::Kind kind, bool checked)
{
    // An unverified click is undone; setChecked does not emit clicked, so this does not come back
    // here.
    if (!verified()) {
        box->setChecked(!checked);
        return;
    }
    // The guard forgets the acceptance for that kind before the flag is stored, and it stays
    // forgotten even if storing fails.
    m_guard.withdraw(kind);
    if (!m_context.settings.setFlag(box->objectName(), checked))
        m_context.prompt.error(m_context.db.lastError());
}

void AdministrationWindow::setOperationPasswords()
{
    // Unlike the other changes, this always asks, even when the password was already given in this
    // opening; an accepted answer still sets m_verified.
    if (askPassword(loginPasswordPrompt()))
        m_operationPasswords->open();
}
