/*
 * Produces a password's stored digest: blanks and control characters are cut from both ends only,
 * the rest is encoded as GBK and hashed with MD5 into lower-case hex.
 */
#include "data/PasswordDigest.h"

#include <QCryptographicHash>
#include <QStringEncoder>

namespace {
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control || c.isSpace();
}
} // namespace

QString passwordDigest(const QString& password)
{
    qsizetype first = 0;
    qsizetype last = password.size();
    while (first < last && isBlankOrControl(password.at(first)))
        ++first;
    // Stops at first, so an all-blank password leaves an empty range.
    while (last > first && isBlankOrControl(password.at(last - 1)))
        --last;
    QStringEncoder toGbk("GBK");
    const QByteArray bytes = toGbk.encode(QStringView(password).mid(first, last - first));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}
