/*
 * Pins passwordDigest to fixed hex strings: digest_data supplies password and digest pairs, and
 * digest compares passwordDigest of each password with its digest. The rows show that leading and
 * trailing blanks, tabs and line breaks do not change the digest, while an inner blank does. A
 * password of blanks only gives the same digest as the empty one. QTEST_APPLESS_MAIN runs the test
 * without an application object.
 */
#include "data/PasswordDigest.h"

#include <QTest>

class PasswordDigestTest : public QObject
{
    Q_OBJECT
private slots:
    void digest_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("digest");
        QTest::newRow("chinese as gbk") << QStringLiteral("管理员") << "8178134ede762c42e41a7b1695082e28";
        QTest::newRow("digits") << "908172" << "7734c8d9f48af46b40fb6d39325df27b";
        // Expects the same digest as the digits row, so the surrounding blanks must be stripped
        // before the digest is taken.
        QTest::newRow("blanks trimmed") << "  908172 " << "7734c8d9f48af46b40fb6d39325df27b";
        QTest::newRow("tab and newline trimmed") << "\t908172\r\n" << "7734c8d9f48af46b40fb6d39325df27b";
        QTest::newRow("empty") << "" << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("blanks only") << "   " << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("mixed") << QStringLiteral("密码abc") << "a704196326853bad2331891daae0d046";
        QTest::newRow("quotes and pattern characters") << "a'b%_[c" << "7c6ab7e1bcd440787086270ffb58dedf";
        // Trimming stops at the ends: removing the inner blank would give a different digest.
        QTest::newRow("inner blank kept") << "12 3456" << "e888a620784ec51d5f7951fb282b36a6";
    }
    void digest()
    {
        QFETCH(QString, password);
        QFETCH(QString, digest);
        QCOMPARE(passwordDigest(password), digest);
    }
};

QTEST_APPLESS_MAIN(PasswordDigestTest)
#include "tst_password_digest.moc"
