#pragma once

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

class Settings;

// The passwords that guard entering, deleting and modifying records, and how long an
// accepted password stays valid. Acceptance is a function of the time it is given.
class OperationGuard
{
public:
    enum class Kind
    {
        Entry = 0,
        Delete = 1,
        Modify = 2
    };

    explicit OperationGuard(Settings& settings);

    // How long an accepted password stays valid, by its period text; anything unknown is 10 seconds.
    static qint64 periodMilliseconds(const QString& period);
    // The question the check window shows for a kind.
    static QString promptText(Kind kind);

    // True when the guard of the kind is off, or its password was accepted and has not expired.
    bool passes(Kind kind, const QDateTime& now) const;
    // Compares the typed password (trimmed, by digest) with the stored one; on success the
    // kind stays accepted for its period from now.
    bool accept(Kind kind, const QString& typed, const QDateTime& now);
    void withdraw(Kind kind);

    // The three passwords and periods as the setting window saves them, in the stored order.
    bool savePasswords(const std::array<QString, 3>& passwords, const std::array<QString, 3>& periods);

private:
    Settings& m_settings;
    std::array<std::optional<QDateTime>, 3> m_acceptedUntil;
};
