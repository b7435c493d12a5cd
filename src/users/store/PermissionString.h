#pragma once

#include <QString>

// The permission string of an account book: "[" + user name + "]" entries, the owner first.
namespace PermissionString {

// Replaces every entry of userName by replacement (an entry or empty text). Letters A-Z match
// either case, as user names do in the database; nothing else of the string changes.
QString replaceEntry(const QString& permissions, const QString& userName, const QString& replacement);

// A "]" inside a name would end its entry early and let it hold another user's entry
// ("[a]b]" starts with "[a]"), so names given to users never carry one. "[" is harmless: entries
// are only matched whole, after the "]" of the entry before them.
bool isUsableUserName(const QString& userName);

} // namespace PermissionString
