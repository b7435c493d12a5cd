/*
 * Checks Settings against a fresh test database: reads of absent keys, updates that never insert,
 * numeric and flag reads, literal storage of special characters, and prefix-based flag families.
 * Each test builds its own TestDatabase, so a write in one test never reaches another.
 */
#include "TestDatabase.h"
#include "data/Settings.h"

#include <QTest>

class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void missingRowReadsEmptyAndZero()
    {
        // An absent key reads as an empty string through value() and as 0 through number(), so
        // number() alone cannot tell a missing row from a stored zero.
        TestDatabase t;
        Settings s(t.db());
        QCOMPARE(s.value(QStringLiteral("noSuchKey")), QString());
        QCOMPARE(s.number(QStringLiteral("noSuchKey")), 0);
    }

    void updateOfMissingRowFailsAndInsertsNothing()
    {
        TestDatabase t;
        Settings s(t.db());
        // Counting ziduan rows before and after shows that setValue only updates. A write to an
        // unknown key adds no row and leaves its error text on the database object.
        const int before = t.db().scalar(QStringLiteral("SELECT count(*) FROM ziduan")).toInt();
        QVERIFY(!s.setValue(QStringLiteral("noSuchKey"), QStringLiteral("x")));
        QCOMPARE(t.db().lastError(), QStringLiteral("找不到设置项：noSuchKey"));
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM ziduan")).toInt(), before);
        QCOMPARE(s.value(QStringLiteral("noSuchKey")), QString());
    }

    void readsNumbersAndText()
    {
        TestDatabase t;
        Settings s(t.db());
        QCOMPARE(s.number(QStringLiteral("bg")), 1);
        QCOMPARE(s.value(QStringLiteral("order_str1")), QStringLiteral("日期"));
        QVERIFY(s.setValue(QStringLiteral("bg"), QStringLiteral("3")));
        QCOMPARE(s.number(QStringLiteral("bg")), 3);
        // Text that is not a number reads back as 0, e.g. "abc" stored over 3.
        QVERIFY(s.setValue(QStringLiteral("bg"), QStringLiteral("abc")));
        QCOMPARE(s.number(QStringLiteral("bg")), 0);
    }

    void flagOnThenOffStaysOff()
    {
        TestDatabase t;
        Settings s(t.db());
        // Flags are stored as the text "1" and "0", and switching off must overwrite the earlier
        // "1".
        QVERIFY(s.setFlag(QStringLiteral("form2CheckBox8"), true));
        QCOMPARE(s.value(QStringLiteral("form2CheckBox8")), QStringLiteral("1"));
        QVERIFY(s.setFlag(QStringLiteral("form2CheckBox8"), false));
        QCOMPARE(s.value(QStringLiteral("form2CheckBox8")), QStringLiteral("0"));
    }

    void valueWithQuoteRoundTrips()
    {
        TestDatabase t;
        Settings s(t.db());
        // Quote, percent, underscore, brackets, semicolon, double quote and "--" together must
        // come back unchanged.
        const QString tricky = QStringLiteral("it's 100%_[x];\"--");
        QVERIFY(s.setValue(QStringLiteral("lrMima"), tricky));
        QCOMPARE(s.value(QStringLiteral("lrMima")), tricky);
    }

    void familyByLiteralPrefix()
    {
        TestDatabase t;
        Settings s(t.db());
        s.setFlag(QStringLiteral("form2CheckBox3"), true);
        // flags() maps each key that literally starts with the prefix to whether it is on. The
        // expected keys and the counts below are the rows the test database holds, so
        // form2CheckBox11 joins the family while no 6 or 10 appears.
        const QHash<QString, bool> family = s.flags(QStringLiteral("form2CheckBox"));
        const QStringList expected = {QStringLiteral("form2CheckBox1"), QStringLiteral("form2CheckBox2"),
                                      QStringLiteral("form2CheckBox3"), QStringLiteral("form2CheckBox4"),
                                      QStringLiteral("form2CheckBox5"), QStringLiteral("form2CheckBox7"),
                                      QStringLiteral("form2CheckBox8"), QStringLiteral("form2CheckBox9"),
                                      QStringLiteral("form2CheckBox11")};
        // Hash order is unspecified, so both lists are sorted before comparing.
        QStringList keys = family.keys();
        keys.sort();
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        QCOMPARE(keys, sortedExpected);
        QCOMPARE(family.value(QStringLiteral("form2CheckBox3")), true);
        QCOMPARE(family.value(QStringLiteral("form2CheckBox1")), false);
        // "_" and "%" are no wildcards in a family prefix.
        QVERIFY(s.flags(QStringLiteral("form_CheckBox")).isEmpty());
        QVERIFY(s.flags(QStringLiteral("form%")).isEmpty());
        QCOMPARE(s.flags(QStringLiteral("form19CheckBox")).size(), 2);
        QCOMPARE(s.flags(QStringLiteral("CheckTXL")).size(), 15);
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
