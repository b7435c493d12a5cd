/*
 * Exposes a vector of UserStore::User as a flat RowModel whose Field values follow the column
 * order of fieldNames; setUsers resets the model around replacing the rows.
 */
#include "users/store/UserListModel.h"

QStringList UserListModel::fieldNames() const
{
    return {QStringLiteral("id"), QStringLiteral("username"), QStringLiteral("truename")};
}

QVariant UserListModel::value(int row, int field) const
{
    const UserStore::User& u = user(row);
    switch (field) {
    case Id:
        return u.id;
    case UserName:
        return u.userName;
    case DisplayName:
        return u.displayName;
    default:
        return {};
    }
}

int UserListModel::rowCount(const QModelIndex& parent) const
{
    // Rows hang only under the invisible root, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_users.size());
}

void UserListModel::setUsers(std::vector<UserStore::User> users)
{
    beginResetModel();
    m_users = std::move(users);
    endResetModel();
}
