#pragma once

#include "data/RowModel.h"
#include "users/store/UserStore.h"

#include <vector>

// The ordinary users as the administration window lists them: id, user name, display name.
class UserListModel : public RowModel
{
    Q_OBJECT
public:
    enum Field
    {
        Id,
        UserName,
        DisplayName,
        FieldCount
    };

    using RowModel::RowModel;

    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    void setUsers(std::vector<UserStore::User> users);
    const UserStore::User& user(int row) const { return m_users.at(std::size_t(row)); }

private:
    std::vector<UserStore::User> m_users;
};
