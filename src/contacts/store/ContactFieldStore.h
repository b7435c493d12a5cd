#pragma once

#include "contacts/store/Contact.h"
#include "contacts/store/ContactField.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

// The configuration of the fifteen contact fields (txl_zd, whose fifteen rows come with the
// database) and the settings CheckTXL1 .. CheckTXL15 of the new-contact window.
class ContactFieldStore
{
public:
    // A field's name and size as typed in the field window.
    struct FieldText
    {
        QString name;
        QString size;
    };
    using FieldTexts = std::array<FieldText, Contact::fieldCount>;

    explicit ContactFieldStore(Database& db);

    // Whether a trimmed size may be stored: empty (no size) or digits only with a value above 0.
    static bool sizeAccepted(const QString& size);

    // Fields 1 to 15 in order; nothing when the read failed or a row is missing.
    std::optional<std::vector<ContactField>> fields();
    bool setDisplay(int number, bool display);
    // Stores the trimmed names and sizes of fields 1 to 15. When a size is refused nothing is
    // written and refusedField gets that field's number; otherwise it gets 0.
    bool saveFields(const FieldTexts& texts, int* refusedField);

    static QString clearAfterSaveKey(int number) { return QStringLiteral("CheckTXL%1").arg(number); }
    // Whether the new-contact window empties field n (index n - 1) after a save.
    std::array<bool, Contact::fieldCount> clearAfterSave();
    bool setClearAfterSave(int number, bool clear);

private:
    Database& m_db;
};
