/*
 * Checks VCardWriter output by parsing it back with a small reader that does what an importing
 * program does: join folded lines, split values at unescaped semicolons, and unescape the
 * components. deliveredFields builds the fifteen field definitions with their delivered names, all
 * shown and without a size. Tests pass these, or a copy with one name changed, to
 * VCardWriter::write together with contacts and a map from category id to name, then compare the
 * properties read back.
 */
#include "contacts/store/VCardWriter.h"

#include <QStringDecoder>
#include <QTest>

namespace {

// Index n - 1 holds the name of field n. The writer chooses properties from these names, so
// renaming an entry changes the output.
const char* const deliveredNames[15] = {"姓名",     "性别",     "单位", "职务",     "手机",
                                        "办公电话", "住宅电话", "传真", "电子邮件", "QQ",
                                        "地址",     "邮编",     "生日", "网址",     "备注"};

// Each entry carries its field number, its name from deliveredNames, no size, and display set to
// true.
std::vector<ContactField> deliveredFields()
{
    std::vector<ContactField> fields;
    for (int n = 1; n <= 15; ++n)
        fields.push_back({n, QString::fromUtf8(deliveredNames[n - 1]), std::nullopt, true});
    return fields;
}

// Splits a value at the semicolons that are not escaped.
QStringList components(const QString& value)
{
    // Starts with one empty part, so a value without semicolons gives one component and a;b gives
    // two.
    QStringList parts{QString()};
    for (int i = 0; i < value.size(); ++i) {
        // A backslash is copied together with the next character, still encoded, so an escaped
        // semicolon stays inside its component until unescape decodes it. A final lone backslash
        // is copied as a plain character.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            parts.last() += value.mid(i, 2);
            ++i;
        } else if (value[i] == QLatin1Char(';')) {
            parts.append(QString());
        } else {
            parts.last() += value[i];
        }
    }
    return parts;
}

// An escaped n or N becomes a newline; any other escaped character stands for itself, so
// backslash-comma gives a comma and a doubled backslash gives one backslash.
QString unescape(const QString& text)
{
    QString plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            plain += (next == QLatin1Char('n') || next == QLatin1Char('N')) ? QChar(QLatin1Char('\n')) : next;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// A small reader as an importing program reads the file: lines end with CRLF, a line beginning
// with a blank continues the one before, "NAME;PARAMS:value". Each property comes back as
// "NAME;PARAMS=component¦component" with the components unescaped.
QStringList readCards(const QByteArray& data)
{
    const QString text = QStringDecoder(QStringDecoder::Utf8).decode(data);
    // Removing CRLF plus one blank joins each continuation line to the one before it, dropping the
    // blank as vCard folding requires.
    const QString unfolded = QString(text).replace(QStringLiteral("\r\n "), QString());
    QStringList properties;
    for (const QString& line : unfolded.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // The first colon ends name and parameters; later colons, as in a web address, stay in the
        // value.
        const int colon = line.indexOf(QLatin1Char(':'));
        QStringList parts = components(line.mid(colon + 1));
        for (QString& part : parts)
            part = unescape(part);
        // Components are joined with ¦ so empty ones stay visible: an N with five empty components
        // reads N=¦¦¦¦.
        properties.append(line.left(colon) + QLatin1Char('=') + parts.join(QStringLiteral("¦")));
    }
    return properties;
}

} // namespace

class VCardTest : public QObject
{
    Q_OBJECT

private slots:
    void cardWithChineseTextCommasAndSemicolonsReadsBack()
    {
        Contact c;
        c.leibie = 7;
        c.fields[0] = QStringLiteral("欧阳,娜娜");
        c.fields[1] = QStringLiteral("女");
        c.fields[2] = QStringLiteral("甲乙;丙丁公司");
        c.fields[4] = QStringLiteral("138 0000 1111");
        c.fields[5] = QStringLiteral("010-1234;分机8");
        c.fields[6] = QStringLiteral("020-5678");
        c.fields[8] = QStringLiteral("ouyang@example.com");
        c.fields[9] = QStringLiteral("12345");
        c.fields[10] = QStringLiteral("北京市海淀区,中关村\\大街1号");
        c.fields[13] =
            QStringLiteral("https://例子.中国/一个很长很长的地址/用来检查折行是否在字符之间/而不是在字节中间/"
                           "再长一点");
        c.fields[14] = QStringLiteral("第一行\n第二行;完");
        // The second contact has only a company and a leibie outside the map, so its card gets no
        // CATEGORIES.
        Contact empty;
        empty.fields[2] = QStringLiteral("只有单位");

        // The category name contains a comma, and CATEGORIES must keep it as one name after
        // escaping.
        const QByteArray data =
            VCardWriter::write({c, empty}, deliveredFields(), {{7, QStringLiteral("朋友,同学")}});

        QStringDecoder decoder(QStringDecoder::Utf8);
        decoder.decode(data);
        // Decoding the whole output without error shows that folding never splits a multibyte
        // UTF-8 sequence.
        QVERIFY(!decoder.hasError());
        QVERIFY(data.endsWith("\r\n"));
        QCOMPARE(data.count('\n'), data.count("\r\n"));
        // split leaves the CR on each line, so the 76-byte limit includes it.
        for (const QByteArray& line : data.split('\n'))
            QVERIFY2(line.size() <= 76, line.constData());
        // At least one line must be folded; the long web address forces it.
        QVERIFY(data.contains("\r\n "));

        // The web-address field maps to no property, so it lands in NOTE as name, full-width
        // colon, value.
        const QString web = QStringLiteral("网址：") + c.fields[13];
        // NOTE holds the note itself first, then each unmapped non-empty field in field order (性别,
        // QQ, 网址), one per line. Empty fields produce nothing. The second card still carries an N
        // with empty components, and its FN falls back to the company.
        QCOMPARE(readCards(data), (QStringList{
                                      "BEGIN=VCARD",
                                      "VERSION=3.0",
                                      "N=欧阳,娜娜¦¦¦¦",
                                      "FN=欧阳,娜娜",
                                      "ORG=甲乙;丙丁公司",
                                      "TEL;TYPE=CELL=138 0000 1111",
                                      "TEL;TYPE=WORK=010-1234;分机8",
                                      "TEL;TYPE=HOME=020-5678",
                                      "EMAIL;TYPE=INTERNET=ouyang@example.com",
                                      "ADR=¦¦北京市海淀区,中关村\\大街1号¦¦¦¦",
                                      QStringLiteral("NOTE=第一行\n第二行;完\n性别：女\nQQ：12345\n") + web,
                                      "CATEGORIES=朋友,同学",
                                      "END=VCARD",
                                      "BEGIN=VCARD",
                                      "VERSION=3.0",
                                      "N=¦¦¦¦",
                                      "FN=只有单位",
                                      "ORG=只有单位",
                                      "END=VCARD",
                                  }));
    }

    // Properties follow words in the field name, not the field number. A name matching no rule
    // ends up in NOTE as name：value.
    void fieldNamesDecideTheProperties_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("property");
        QTest::newRow("name") << QStringLiteral("名字") << QStringLiteral("FN=值");
        QTest::newRow("mobile") << QStringLiteral("手机号码") << QStringLiteral("TEL;TYPE=CELL=值");
        QTest::newRow("office phone") << QStringLiteral("单位电话") << QStringLiteral("TEL;TYPE=WORK=值");
        QTest::newRow("home phone") << QStringLiteral("家庭电话") << QStringLiteral("TEL;TYPE=HOME=值");
        QTest::newRow("email") << QStringLiteral("Email") << QStringLiteral("EMAIL;TYPE=INTERNET=值");
        // A name containing both the company word and address yields ADR, not ORG.
        QTest::newRow("company address") << QStringLiteral("公司地址") << QStringLiteral("ADR=¦¦值¦¦¦¦");
        QTest::newRow("company") << QStringLiteral("公司") << QStringLiteral("ORG=值");
        QTest::newRow("note") << QStringLiteral("备注") << QStringLiteral("NOTE=值");
        QTest::newRow("anything else") << QStringLiteral("爱好") << QStringLiteral("NOTE=爱好：值");
    }

    void fieldNamesDecideTheProperties()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, property);
        std::vector<ContactField> fields = deliveredFields();
        // Only field 4 is renamed and given a value, so the card holds that one property besides
        // the structural ones.
        fields[3].name = fieldName;
        Contact c;
        c.fields[3] = QStringLiteral("值");
        const QStringList card = readCards(VCardWriter::write({c}, fields, {}));
        // contains is used rather than a position, and the joined card is printed on failure.
        QVERIFY2(card.contains(property), qPrintable(card.join(QLatin1Char('/'))));
        QCOMPARE(card.first(), QStringLiteral("BEGIN=VCARD"));
        QCOMPARE(card.last(), QStringLiteral("END=VCARD"));
    }
};

QTEST_GUILESS_MAIN(VCardTest)
#include "tst_vcard.moc"
