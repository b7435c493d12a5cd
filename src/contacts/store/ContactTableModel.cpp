/*
 * Exposes a vector of contacts as rows for RowModel, with seventeen named fields: id, leibie and
 * field1 to field15. setContacts swaps in a new vector inside a model reset.
 */
#include "contacts/store/ContactTableModel.h"

QStringList ContactTableModel::fieldNames() const
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("id"), QStringLiteral("leibie")};
        for (int n = 1; n <= Contact::fieldCount; ++n)
            list.append(QStringLiteral("field%1").arg(n));
        return list;
    }();
    return names;
}

QVariant ContactTableModel::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0 || field >= 2 + Contact::fieldCount)
        return {};
    const Contact& c = m_contacts[std::size_t(row)];
    if (field == 0)
        return c.id;
    if (field == 1)
        return c.leibie;
    // Field index 2 maps to fields[0], and an empty value comes back as a null variant.
    const QString& text = c.fields[std::size_t(field - 2)];
    return text.isEmpty() ? QVariant() : QVariant(text);
}

int ContactTableModel::rowCount(const QModelIndex& parent) const
{
    // This is a flat table: valid parents have no children.
    return parent.isValid() ? 0 : int(m_contacts.size());
}

void ContactTableModel::setContacts(std::vector<Contact> contacts)
{
    beginResetModel();
    m_contacts = std::move(contacts);
    endResetModel();
}
