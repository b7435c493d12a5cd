/*
 * Turns contacts into vCard 3.0 text, using the field configuration to decide what each filled
 * value becomes. roleOf classifies a field by keywords in its name, and write builds the name,
 * organisation, property lines and note for each contact. escape protects each value, and
 * appendLine folds every line by UTF-8 octets and ends it with CRLF. Category names come from the
 * id lookup the caller passes in.
 */
#include "contacts/store/VCardWriter.h"

#include <QStringList>

namespace {

enum class Role
{
    Name,
    Cell,
    WorkPhone,
    HomePhone,
    Email,
    Address,
    Organisation,
    Note,
    Other
};

Role roleOf(const QString& fieldName)
{
    const auto has = [&fieldName](const char* part) {
        return fieldName.contains(QString::fromUtf8(part), Qt::CaseInsensitive);
    };
    // The first keyword that matches wins, so the order of the tests matters. A name with both the
    // cell keyword and the phone keyword counts as a cell number, and a phone field counts as home
    // only when it also holds one of the home keywords.
    if (has("手机"))
        return Role::Cell;
    if (has("电话"))
        return has("住宅") || has("家庭") ? Role::HomePhone : Role::WorkPhone;
    if (has("邮件") || has("email") || has("e-mail") || has("邮箱"))
        return Role::Email;
    if (has("地址"))
        return Role::Address;
    if (has("单位") || has("公司"))
        return Role::Organisation;
    if (has("备注"))
        return Role::Note;
    if (has("姓名") || has("名字"))
        return Role::Name;
    return Role::Other;
}

// RFC 2426 lines are at most 75 octets; longer ones go on in lines that begin with a blank.
// Lines break between characters, never inside one.
constexpr int maximumLineOctets = 75;

} // namespace

QString VCardWriter::escape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            escaped += QLatin1Char('\\');
            escaped += c;
        } else if (c == QLatin1Char('\r')) {
            escaped += QStringLiteral("\\n");
            // A CR followed by LF is one line break, and both become a single \n; for example, a;b
            // CR LF c becomes a\;b\nc.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            escaped += QStringLiteral("\\n");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

void VCardWriter::appendLine(QByteArray& out, const QString& line)
{
    int lineOctets = 0;
    for (int i = 0; i < line.size(); ++i) {
        // A high surrogate is taken together with the next unit, so a four-octet character is
        // never split across lines; a lone one at the end is encoded alone.
        const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size();
        const QByteArray character = line.mid(i, pair ? 2 : 1).toUtf8();
        if (pair)
            ++i;
        if (lineOctets + character.size() > maximumLineOctets) {
            out += "\r\n ";
            // The continuation line starts with the blank, which counts as one octet. In a line of
            // 26 three-octet characters, the first 25 fill 75 octets and the 26th goes to a
            // continuation line, which is then at 4.
            lineOctets = 1;
        }
        out += character;
        lineOctets += int(character.size());
    }
    out += "\r\n";
}

QByteArray VCardWriter::write(const std::vector<Contact>& contacts, const std::vector<ContactField>& fields,
                              const QHash<qint64, QString>& categoryNames)
{
    QByteArray out;
    for (const Contact& contact : contacts) {
        QString name;
        QString organisation;
        QStringList properties;
        QStringList noteLines;
        QStringList otherLines;
        QString firstValue;
        // Fields are visited in the order given and display is not consulted, so hidden fields are
        // exported too.
        for (const ContactField& field : fields) {
            if (field.number < 1 || field.number > Contact::fieldCount)
                continue;
            const QString value = contact.fields[std::size_t(field.number - 1)].trimmed();
            if (value.isEmpty())
                continue;
            if (firstValue.isEmpty())
                firstValue = value;
            // Values that fit no single slot keep their field name, joined to it by a full-width
            // colon.
            const QString other = field.name + QStringLiteral("：") + value;
            switch (roleOf(field.name)) {
            case Role::Name:
                // Only the first name field fills N and FN; later ones go to the note as name and
                // value.
                if (name.isEmpty())
                    name = value;
                else
                    otherLines.append(other);
                break;
            case Role::Organisation:
                if (organisation.isEmpty())
                    organisation = value;
                else
                    otherLines.append(other);
                break;
            case Role::Cell:
                properties.append(QStringLiteral("TEL;TYPE=CELL:") + escape(value));
                break;
            case Role::WorkPhone:
                properties.append(QStringLiteral("TEL;TYPE=WORK:") + escape(value));
                break;
            case Role::HomePhone:
                properties.append(QStringLiteral("TEL;TYPE=HOME:") + escape(value));
                break;
            case Role::Email:
                properties.append(QStringLiteral("EMAIL;TYPE=INTERNET:") + escape(value));
                break;
            case Role::Address:
                // The whole address as the street part: its pieces have no fixed order in the field.
                properties.append(QStringLiteral("ADR:;;") + escape(value) + QStringLiteral(";;;;"));
                break;
            case Role::Note:
                noteLines.append(value);
                break;
            case Role::Other:
                otherLines.append(other);
                break;
            }
        }
        // FN is required: without a name field the company or else the first filled field names the card.
        const QString formatted = !name.isEmpty()           ? name
                                  : !organisation.isEmpty() ? organisation
                                                            : firstValue;
        appendLine(out, QStringLiteral("BEGIN:VCARD"));
        appendLine(out, QStringLiteral("VERSION:3.0"));
        // N is always written, as N:;;;; when no name field is filled.
        appendLine(out, QStringLiteral("N:") + escape(name) + QStringLiteral(";;;;"));
        appendLine(out, QStringLiteral("FN:") + escape(formatted));
        if (!organisation.isEmpty())
            appendLine(out, QStringLiteral("ORG:") + escape(organisation));
        for (const QString& property : properties)
            appendLine(out, property);
        // Note values come first, then the other lines, joined by newlines that escape turns into
        // \n.
        noteLines.append(otherLines);
        if (!noteLines.isEmpty())
            appendLine(out, QStringLiteral("NOTE:") + escape(noteLines.join(QLatin1Char('\n'))));
        // An id missing from categoryNames gives an empty name and no CATEGORIES line.
        const QString category = categoryNames.value(contact.leibie);
        if (!category.isEmpty())
            appendLine(out, QStringLiteral("CATEGORIES:") + escape(category));
        appendLine(out, QStringLiteral("END:VCARD"));
    }
    return out;
}
