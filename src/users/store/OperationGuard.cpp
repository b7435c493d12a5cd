/*
 * Guards three kinds of record operation with passwords kept in Settings. kindKeys gives, for each
 * Kind, the setting keys of its on/off switch, password digest and validity period, plus its
 * prompt. accept records an expiry time per kind, passes compares the given time with it, and
 * withdraw clears it.
 */
#include "users/store/OperationGuard.h"

#include "data/PasswordDigest.h"
#include "data/Settings.h"

namespace {

struct KindKeys
{
    const char* guard;
    const char* password;
    const char* period;
    const char* prompt;
};

// Rows are indexed by the Kind value, so their order must stay Entry, Delete, Modify to match the
// enum.
const KindKeys kindKeys[3] = {
    {"form3CheckBox3", "lrMima", "lryxsj", "请输入录入密码"},
    {"form3CheckBox4", "scMima", "scyxsj", "请输入删除密码"},
    {"form3CheckBox5", "xgMima", "xgyxsj", "请输入修改密码"},
};

const KindKeys& keysOf(OperationGuard::Kind kind)
{
    return kindKeys[int(kind)];
}

} // namespace

OperationGuard::OperationGuard(Settings& settings) : m_settings(settings) {}

qint64 OperationGuard::periodMilliseconds(const QString& period)
{
    if (period == QStringLiteral("1分钟"))
        return 60000;
    if (period == QStringLiteral("10分钟"))
        return 600000;
    if (period == QStringLiteral("30分钟"))
        return 1800000;
    if (period == QStringLiteral("60分钟"))
        return 3600000;
    return 10000;
}

QString OperationGuard::promptText(Kind kind)
{
    return QString::fromUtf8(keysOf(kind).prompt);
}

bool OperationGuard::passes(Kind kind, const QDateTime& now) const
{
    // The guard is on only when its setting is exactly 1; any other value leaves the operation
    // open.
    if (m_settings.number(QString::fromUtf8(keysOf(kind).guard)) != 1)
        return true;
    const std::optional<QDateTime>& until = m_acceptedUntil[size_t(kind)];
    // The expiry is exclusive: accepted at time t with a 60000 ms period, passes is true at t +
    // 59999 ms and false at t + 60000 ms. A kind never accepted stays closed.
    return until && now < *until;
}

bool OperationGuard::accept(Kind kind, const QString& typed, const QDateTime& now)
{
    const KindKeys& keys = keysOf(kind);
    const QString stored = m_settings.value(QString::fromUtf8(keys.password));
    // A missing password row matches nothing, so the guarded operation stays closed.
    if (stored.isEmpty() || stored != passwordDigest(typed))
        return false;
    // Example: the period text "10分钟" gives 600000 ms, and any unknown text gives 10000 ms.
    const qint64 period = periodMilliseconds(m_settings.value(QString::fromUtf8(keys.period)));
    m_acceptedUntil[size_t(kind)] = now.addMSecs(period);
    return true;
}

void OperationGuard::withdraw(Kind kind)
{
    m_acceptedUntil[size_t(kind)].reset();
}

bool OperationGuard::savePasswords(const std::array<QString, 3>& passwords,
                                   const std::array<QString, 3>& periods)
{
    bool ok = true;
    for (size_t i = 0; i < 3; ++i)
        ok = m_settings.setValue(QString::fromUtf8(kindKeys[i].password), passwordDigest(passwords[i])) && ok;
    for (size_t i = 0; i < 3; ++i)
        ok = m_settings.setValue(QString::fromUtf8(kindKeys[i].period), periods[i]) && ok;
    return ok;
}
