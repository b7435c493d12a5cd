#pragma once

#include "contacts/store/Contact.h"
#include "contacts/store/ContactField.h"

#include <QByteArray>
#include <QHash>
#include <vector>

// Writes contacts as vCard 3.0 (RFC 2426), UTF-8 with CRLF line ends, so that phones and mail
// programs import them. The fields have no fixed meaning, so their configured names decide:
// 姓名/名字 gives N and FN, 手机 a cell and 电话 a work (住宅/家庭: home) telephone, 邮件/Email an
// e-mail address, 地址 ADR, 单位/公司 ORG, 备注 the note; every other filled field becomes a line
// "name：value" of the note, so nothing is lost.
class VCardWriter
{
public:
    // categoryNames maps category ids to names, written as CATEGORIES.
    static QByteArray write(const std::vector<Contact>& contacts, const std::vector<ContactField>& fields,
                            const QHash<qint64, QString>& categoryNames);
    // A text value with backslash, comma, semicolon and line breaks escaped.
    static QString escape(const QString& text);

private:
    static void appendLine(QByteArray& out, const QString& line);
};
