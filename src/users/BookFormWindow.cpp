/*
 * Builds the form shared by the book windows: a name row, two titled lists side by side and a save
 * button that runs the window's own save. Double clicks move users between the lists. grant copies
 * the user name stored in a user-list item's Qt::UserRole data into the granted list, and revoke
 * deletes the clicked grant. The granted list holds plain user names as item text, which grants
 * reads back row by row, while the user list shows captions and carries the names as data.
 * fillUserList and setGrants each clear their list first, so filling again never doubles entries.
 */
#include "users/BookFormWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Session.h"
#include "users/store/BookStore.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Wraps one list in a titled group with tight margins, so both lists look alike.
QGroupBox* listGroup(const QString& title, QListWidget* list, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(list);
    return group;
}

} // namespace

BookFormWindow::BookFormWindow(AppContext& context, const QString& title, const QString& saveCaption,
                               QWidget* parent)
    : QDialog(parent), m_context(context), m_name(new QLineEdit(this)), m_granted(new QListWidget(this)),
      m_users(new QListWidget(this))
{
    setWindowTitle(title);
    resize(420, 320);

    m_name->setObjectName(QStringLiteral("bookName"));
    m_granted->setObjectName(QStringLiteral("grantedUsers"));
    m_users->setObjectName(QStringLiteral("userList"));
    auto* saveButton = new QPushButton(saveCaption, this);
    saveButton->setObjectName(QStringLiteral("saveButton"));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("帐套名称："), this));
    nameRow->addWidget(m_name, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(listGroup(QStringLiteral("授权给"), m_granted, this));
    lists->addWidget(listGroup(QStringLiteral("用户列表"), m_users, this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    // Stretch factor 1 gives any extra height to the two lists, not to the name row or the
    // buttons.
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    // The lambda calls the pure virtual save, so each click runs the override of the window that
    // was built.
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(m_users, &QListWidget::itemDoubleClicked, this, &BookFormWindow::grant);
    connect(m_granted, &QListWidget::itemDoubleClicked, this, &BookFormWindow::revoke);
}

void BookFormWindow::fillUserList()
{
    m_users->clear();
    // The entry shows "display name|user name"; the user name travels beside it, so a bar in
    // either name cannot cut the wrong one out.
    for (const BookStore::OtherUser& user : BookStore(m_context.db).otherUsers(m_context.session.userName)) {
        auto* item = new QListWidgetItem(user.caption, m_users);
        item->setData(Qt::UserRole, user.userName);
    }
}

void BookFormWindow::setGrants(const QStringList& userNames)
{
    m_granted->clear();
    m_granted->addItems(userNames);
}

QStringList BookFormWindow::grants() const
{
    QStringList userNames;
    for (int row = 0; row < m_granted->count(); ++row)
        userNames.append(m_granted->item(row)->text());
    return userNames;
}

void BookFormWindow::clearLists()
{
    m_granted->clear();
    m_users->clear();
}

void BookFormWindow::refuse(const QString& message)
{
    m_name->setFocus();
    m_context.prompt.error(message);
}

void BookFormWindow::grant(QListWidgetItem* user)
{
    const QString userName = user->data(Qt::UserRole).toString().trimmed();
    // Blank names are skipped, and a name already granted in any letter case is not added twice:
    // with "li" granted, a double click on "Li" does nothing.
    if (userName.isEmpty() || grants().contains(userName, Qt::CaseInsensitive))
        return;
    m_granted->addItem(userName);
}

void BookFormWindow::revoke(QListWidgetItem* grant)
{
    // The deleted item's row is kept so the selection can stay where the user was.
    const int row = m_granted->row(grant);
    delete m_granted->takeItem(row);
    // Selects the row that moved up into the gap, or the new last row: with three grants, revoking
    // row 2 leaves two and selects row 1.
    if (m_granted->count() > 0)
        m_granted->setCurrentRow(qMin(row, m_granted->count() - 1));
}
