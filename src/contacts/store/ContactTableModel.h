#pragma once

#include "contacts/store/Contact.h"
#include "data/RowModel.h"

#include <vector>

// The contacts as the address book grid shows them: id, leibie (the category id) and field1 ..
// field15.
class ContactTableModel : public RowModel
{
    Q_OBJECT
public:
    using RowModel::RowModel;

    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    void setContacts(std::vector<Contact> contacts);
    const Contact& contact(int row) const { return m_contacts.at(std::size_t(row)); }
    const std::vector<Contact>& contacts() const { return m_contacts; }

private:
    std::vector<Contact> m_contacts;
};
