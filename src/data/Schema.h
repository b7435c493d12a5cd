#pragma once

#include <QString>

// Creates a new, complete file60.dat: every table, index and delivered row.
// The program itself only opens existing files; this runs from the build.
namespace Schema {

inline constexpr int version = 1;

// Initial sign-in of a fresh database, documented in README.md.
inline constexpr const char* initialAdminName = "admin";
inline constexpr const char* initialAdminPassword = "123456";
inline constexpr const char* initialOperationPassword = "123";
inline constexpr const char* defaultUserPassword = "908172";

// False with a reason in error when the file exists already or cannot be written.
bool createDatabase(const QString& path, QString* error);

} // namespace Schema
