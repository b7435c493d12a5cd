#include "users/store/PermissionString.h"

#include "data/SqlDialect.h"

namespace PermissionString {
namespace {

// SQLite folds only ASCII letters in NOCASE and lower(); folding more would join names the
// database keeps apart.
QString foldAscii(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return folded;
}

} // namespace

QString replaceEntry(const QString& permissions, const QString& userName, const QString& replacement)
{
    const QString entry = foldAscii(SqlDialect::permissionEntry(userName));
    const QString folded = foldAscii(permissions);
    QString result;
    qsizetype from = 0;
    for (qsizetype at = folded.indexOf(entry); at >= 0; at = folded.indexOf(entry, at + 1)) {
        // Only a whole entry counts: one that starts the string or follows the end of another.
        if (at < from || (at > 0 && folded.at(at - 1) != QLatin1Char(']')))
            continue;
        result += QStringView(permissions).mid(from, at - from);
        result += replacement;
        from = at + entry.size();
    }
    result += QStringView(permissions).mid(from);
    return result;
}

bool isUsableUserName(const QString& userName)
{
    return !userName.contains(QLatin1Char(']'));
}

} // namespace PermissionString
