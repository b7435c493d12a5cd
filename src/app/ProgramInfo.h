#pragma once

#include <QString>

// Facts about the program shown in its captions, messages and tray.
namespace ProgramInfo {

inline QString title()
{
    return QStringLiteral("Fenwyx");
}

inline QString version()
{
    return QStringLiteral("v6.2");
}

// The program's documentation: named by the start-up failure message and opened by 帮助 → 关于....
inline QString documentationAddress()
{
    return QStringLiteral("https://fenwyx.example.org/docs/");
}

} // namespace ProgramInfo
