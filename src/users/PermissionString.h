#pragma once

#include <QString>

// The permission string of an account book: "[" + user name + "]" entries, the owner first.
namespace PermissionString {

// Replaces every entry of userName by replacement (an entry or empty text). Letters A-Z match
// either case, as user names do in the database; nothing else of the string changes.
QString replaceEntry(const QString& permissions, const QString& userName, const QString& replacement);

// Brackets inside a name would let its entry contain another user's entry ("[x[a]" holds "[a]"),
// so names given to users never carry them.
bool isUsableUserName(const QString& userName);

} // namespace PermissionString
