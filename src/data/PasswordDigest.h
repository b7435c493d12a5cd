#pragma once

#include <QString>

// Stored form of a password: trimmed of blanks and control characters,
// encoded as GBK, MD5, 32 lower-case hexadecimal digits, unsalted.
QString passwordDigest(const QString& password);
