#pragma once

#include "contacts/store/Contact.h"
#include "contacts/store/ContactCategory.h"

#include <QList>
#include <optional>
#include <vector>

class Database;

// Every statement on the contacts (txl) and their categories (txl_leibie). Contacts are shared by
// all users and belong to no account book. A read that fails gives nothing (the database's
// read-failure handler has been told); a write that fails leaves Database::lastError().
class ContactStore
{
public:
    enum class NameOutcome
    {
        Done,
        // The name of the filter entry that means all categories.
        Reserved,
        // Another category has the name.
        Exists,
        Failed
    };

    explicit ContactStore(Database& db);

    static QString allCategoriesName() { return QStringLiteral("全部"); }

    // In the order they were added.
    std::optional<std::vector<ContactCategory>> categories();
    // Adds a category of the trimmed name; its id comes back in category.
    NameOutcome addCategory(ContactCategory& category);
    // Names the category anew; its contacts stay in it.
    NameOutcome renameCategory(qint64 id, const QString& newName);
    // Deletes the category together with its contacts, all or nothing.
    bool removeCategory(qint64 id);

    // Every contact by category and then in the order they were added.
    std::optional<std::vector<Contact>> contacts();
    std::optional<std::vector<Contact>> contactsIn(qint64 categoryId);
    // Contacts of any category with text, as typed, in any of the fifteen fields.
    std::optional<std::vector<Contact>> search(const QString& text);

    // Stores the contact with its values trimmed; its id comes back in contact.
    bool addContact(Contact& contact);
    // Writes category and all fifteen values of the contact with this id.
    bool updateContact(const Contact& contact);
    // Deletes the contacts, all or none.
    bool removeContacts(const QList<qint64>& ids);

private:
    std::optional<std::vector<Contact>> read(const QString& condition, const QVariantList& values);
    // Whether a category other than exceptId has the name; empty when the read failed.
    std::optional<bool> nameTaken(const QString& name, qint64 exceptId);

    Database& m_db;
};
