/*
 * Tests ContactStore and ContactFieldStore against a fresh TestDatabase in each test, covering
 * categories, contacts, field definitions, search and the clear-after-save flags. Each result is
 * checked twice: through the stores' return values, and through raw SQL on the txl, txl_leibie,
 * txl_zd and ziduan tables. Fixture builds both stores on the same connection, so raw queries read
 * back what either store wrote. Setup helpers stop the run with qFatal when a write fails, so
 * assertions always start from a fully built state.
 */
#include "TestDatabase.h"
#include "contacts/store/ContactFieldStore.h"
#include "contacts/store/ContactStore.h"

#include <QTest>

namespace {

// t is declared before both stores, and members initialise in declaration order, so the database
// exists before either store receives t.db().
struct Fixture
{
    TestDatabase t;
    ContactStore store{t.db()};
    ContactFieldStore fieldStore{t.db()};

    // Starts with id 0 and returns category.id afterwards, which relies on addCategory writing the
    // new row's id into the object it was given.
    qint64 addCategory(const QString& name)
    {
        ContactCategory category{0, name};
        if (store.addCategory(category) != ContactStore::NameOutcome::Done)
            qFatal("cannot add category");
        return category.id;
    }

    // field1 is the name, field15 the note; the others stay empty.
    qint64 addContact(qint64 category, const QString& name, const QString& note = {})
    {
        Contact c;
        c.leibie = category;
        // Index i holds field number i + 1, so index 0 is field1 and index 14 is field15.
        c.fields[0] = name;
        c.fields[14] = note;
        if (!store.addContact(c))
            qFatal("cannot add contact");
        // As with categories, addContact fills in c.id, and that value is what the caller gets
        // back.
        return c.id;
    }

    QStringList contactRows()
    {
        // Rows come in id order, which is insertion order. Comparing the list checks both which
        // contacts survived and the leibie each one points to.
        return t.column(QStringLiteral("SELECT leibie || '|' || field1 FROM txl ORDER BY id"));
    }

    QStringList fieldRows()
    {
        // ifnull turns a NULL vSize into the text null, so an absent size is told apart from an
        // empty one. Ordering by vField puts field n at index n - 1, which the tests rely on
        // (expected[3] is field 4).
        return t.column(QStringLiteral(
            "SELECT vField || '|' || vName || '|' || ifnull(vSize, 'null') || '|' || vDisplay FROM txl_zd "
            "ORDER BY vField"));
    }

    // Converts fields() into the FieldTexts array that saveFields takes. Field n goes to slot n -
    // 1, and its size becomes decimal text, or empty when unset. Saving the result unchanged
    // therefore writes back the current state.
    ContactFieldStore::FieldTexts currentTexts()
    {
        ContactFieldStore::FieldTexts texts;
        const auto fields = fieldStore.fields();
        for (const ContactField& f : *fields)
            texts[std::size_t(f.number - 1)] = {f.name, f.size ? QString::number(*f.size) : QString()};
        return texts;
    }
};

// Keeps field1 of each contact in the returned order, so a comparison checks the order as well as
// the membership.
QStringList names(const std::optional<std::vector<Contact>>& contacts)
{
    QStringList list;
    for (const Contact& c : *contacts)
        list << c.fields[0];
    return list;
}

} // namespace

class ContactStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void categoriesAreAddedRenamedAndDeletedWithTheirContacts()
    {
        Fixture f;
        // The blanks around the name are trimmed on add: the table later holds the bare name, and
        // the duplicate check below matches it.
        const qint64 friends = f.addCategory(QStringLiteral(" 朋友 "));
        const qint64 work = f.addCategory(QStringLiteral("同事"));
        // Contacts are added alternating between the two categories, so the listing below shows
        // the store's own order rather than insertion order.
        f.addContact(work, QStringLiteral("王五"));
        f.addContact(friends, QStringLiteral("张三"));
        f.addContact(work, QStringLiteral("赵六"));
        f.addContact(friends, QStringLiteral("李四"));

        // A reserved name is refused before any row is written; the table check below still shows
        // only two categories.
        ContactCategory reserved{0, QStringLiteral("全部")};
        QCOMPARE(f.store.addCategory(reserved), ContactStore::NameOutcome::Reserved);
        ContactCategory again{0, QStringLiteral("朋友")};
        QCOMPARE(f.store.addCategory(again), ContactStore::NameOutcome::Exists);
        QCOMPARE(f.t.column(QStringLiteral("SELECT id || '|' || name FROM txl_leibie ORDER BY id")),
                 (QStringList{QString::number(friends) + QStringLiteral("|朋友"),
                              QString::number(work) + QStringLiteral("|同事")}));

        // Contacts come grouped by category, with friends first. Within a category they keep
        // insertion order: 张三 comes before 李四, even though 王五 of work was added before both.
        QCOMPARE(names(f.store.contacts()), (QStringList{"张三", "李四", "王五", "赵六"}));
        QCOMPARE(names(f.store.contactsIn(friends)), (QStringList{"张三", "李四"}));

        // Renaming to another category's name gives Exists, and renaming to the reserved name
        // gives Reserved; neither changes the row.
        QCOMPARE(f.store.renameCategory(friends, QStringLiteral("同事")), ContactStore::NameOutcome::Exists);
        QCOMPARE(f.store.renameCategory(friends, QStringLiteral("全部")),
                 ContactStore::NameOutcome::Reserved);
        // Rename trims blanks as add does; the stored name is 老友.
        QCOMPARE(f.store.renameCategory(friends, QStringLiteral(" 老友 ")), ContactStore::NameOutcome::Done);
        QCOMPARE(f.t.column(QStringLiteral("SELECT name FROM txl_leibie WHERE id = ?"), {friends}),
                 QStringList{"老友"});
        // Contacts stay attached after the rename because they refer to the category by id, not by
        // name.
        QCOMPARE(names(f.store.contactsIn(friends)), (QStringList{"张三", "李四"}));

        // Removing a category deletes its contacts too: only the two friends rows remain in txl.
        QVERIFY(f.store.removeCategory(work));
        QCOMPARE(f.t.column(QStringLiteral("SELECT name FROM txl_leibie")), QStringList{"老友"});
        QCOMPARE(f.contactRows(), (QStringList{QString::number(friends) + QStringLiteral("|张三"),
                                               QString::number(friends) + QStringLiteral("|李四")}));
        // A second removal of the same id fails, and the store's message is placed in lastError.
        QVERIFY(!f.store.removeCategory(work));
        QCOMPARE(f.t.db().lastError(), QStringLiteral("类别已不存在。"));
    }

    // stored is vSize as read back through fieldRows: a real such as 7.0, or null. width is what
    // ContactField::width() returns, and 100 is the width of a field without a size. Any sign,
    // decimal point, non-ASCII digit, zero or out-of-range value is refused.
    void fieldSizeIsDigitsAboveZeroOrEmpty_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("width");
        // 007 is accepted as 7: the leading zeros are dropped, the column holds the real 7.0, and
        // the width is 7.
        QTest::newRow("leading zeros") << QStringLiteral("007") << true << QStringLiteral("7.0") << 7;
        QTest::newRow("blanks around") << QStringLiteral(" 180 ") << true << QStringLiteral("180.0") << 180;
        QTest::newRow("empty") << QString() << true << QStringLiteral("null") << 100;
        QTest::newRow("blanks only") << QStringLiteral("   ") << true << QStringLiteral("null") << 100;
        QTest::newRow("zero") << QStringLiteral("0") << false << QString() << 0;
        QTest::newRow("zeros") << QStringLiteral("000") << false << QString() << 0;
        QTest::newRow("letter") << QStringLiteral("12a") << false << QString() << 0;
        QTest::newRow("negative") << QStringLiteral("-5") << false << QString() << 0;
        QTest::newRow("plus sign") << QStringLiteral("+5") << false << QString() << 0;
        QTest::newRow("decimal") << QStringLiteral("1.5") << false << QString() << 0;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << false << QString() << 0;
        QTest::newRow("too large") << QStringLiteral("99999999999") << false << QString() << 0;
    }

    void fieldSizeIsDigitsAboveZeroOrEmpty()
    {
        QFETCH(QString, size);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(int, width);
        Fixture f;
        // Field 4 gets a size first, so the empty cases prove that a save clears an existing size
        // to NULL rather than leaving it in place.
        QVERIFY(f.t.db().execute(QStringLiteral("UPDATE txl_zd SET vSize = 60 WHERE vField = 4")));
        const QStringList before = f.fieldRows();
        ContactFieldStore::FieldTexts texts = f.currentTexts();
        // The name change to field 1 rides in the same save. When the size is refused, the whole
        // table must still equal before, so the save applies all of the texts or none.
        texts[0].name = QStringLiteral(" 名字 ");
        texts[3].size = size;
        // refused starts at -1 so the test can see it is written on both paths: 0 on success, and
        // the field number 4 (not index 3) on refusal.
        int refused = -1;
        QCOMPARE(f.fieldStore.saveFields(texts, &refused), accepted);
        if (!accepted) {
            QCOMPARE(refused, 4);
            QCOMPARE(f.fieldRows(), before);
            return;
        }
        QCOMPARE(refused, 0);
        QStringList expected = before;
        // The name is stored trimmed; field 1 keeps no size and display 1.
        expected[0] = QStringLiteral("1|名字|null|1");
        expected[3] = QStringLiteral("4|职务|") + stored + QStringLiteral("|1");
        QCOMPARE(f.fieldRows(), expected);
        // The width is read back through fields(): 7 for 007, and 100 when the size was cleared.
        QCOMPARE(f.fieldStore.fields()->at(3).width(), width);
    }

    // vDisplay may hold 1/0 or the words True/False; each form is read as the matching boolean.
    void displayFlagIsReadAsTruthValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("display");
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("True") << QStringLiteral("True") << true;
        QTest::newRow("False") << QStringLiteral("False") << false;
    }

    void displayFlagIsReadAsTruthValue()
    {
        QFETCH(QString, stored);
        QFETCH(bool, display);
        Fixture f;
        QVERIFY(
            f.t.db().execute(QStringLiteral("UPDATE txl_zd SET vDisplay = ? WHERE vField = 2"), {stored}));
        QCOMPARE(f.fieldStore.fields()->at(1).display, display);
        // setDisplay always writes 1 or 0, whatever form was stored before: True reads as true,
        // the flag is toggled to false, and the column then holds 0.
        QVERIFY(f.fieldStore.setDisplay(2, !display));
        QCOMPARE(f.t.column(QStringLiteral("SELECT vDisplay FROM txl_zd WHERE vField = 2")),
                 QStringList{display ? "0" : "1"});
    }

    // Search matches the typed text literally. % and _ act as no wildcard: a_b finds only 下划线,
    // though 元宝's note axb would match an _ wildcard, and 100% misses the 1000 in that same note.
    // o'b finding O'Brien shows ASCII case is ignored.
    void searchFindsTheTextAsTypedInAnyField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("quote") << QStringLiteral("'") << QStringList{"O'Brien"};
        QTest::newRow("quote inside") << QStringLiteral("o'b") << QStringList{"O'Brien"};
        QTest::newRow("percent") << QStringLiteral("%") << QStringList{"百分"};
        QTest::newRow("percent and digits") << QStringLiteral("100%") << QStringList{"百分"};
        QTest::newRow("underscore") << QStringLiteral("a_b") << QStringList{"下划线"};
        QTest::newRow("backslash") << QStringLiteral("\\") << QStringList{"斜杠"};
        // 元 matches 百分 through the note 10元 in category B, and 元宝 through the name in category A.
        // Search therefore spans every category and the note field, and lists 百分 first here
        // although its category was added second.
        QTest::newRow("note of another category") << QStringLiteral("元") << QStringList{"百分", "元宝"};
        QTest::newRow("nothing") << QStringLiteral("无此人") << QStringList{};
    }

    void searchFindsTheTextAsTypedInAnyField()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Fixture f;
        const qint64 a = f.addCategory(QStringLiteral("A"));
        const qint64 b = f.addCategory(QStringLiteral("B"));
        f.addContact(a, QStringLiteral("O'Brien"));
        f.addContact(b, QStringLiteral("百分"), QStringLiteral("100%纯 10元"));
        f.addContact(a, QStringLiteral("元宝"), QStringLiteral("1000 axb"));
        f.addContact(b, QStringLiteral("下划线"), QStringLiteral("a_b"));
        f.addContact(a, QStringLiteral("斜杠"), QStringLiteral("C:\\temp"));
        QCOMPARE(names(f.store.search(text)), found);
    }

    void contactValuesAreStoredTrimmedAndUpdatedWhole()
    {
        Fixture f;
        const qint64 a = f.addCategory(QStringLiteral("A"));
        Contact c;
        c.leibie = a;
        // Every field gets blanks around its value, so the check below covers trimming for all
        // fifteen columns.
        for (int i = 0; i < Contact::fieldCount; ++i)
            c.fields[std::size_t(i)] = QStringLiteral(" v%1 ").arg(i + 1);
        QVERIFY(f.store.addContact(c));
        // addContact trims the caller's Contact as well, not only the stored row.
        QCOMPARE(c.fields[0], QStringLiteral("v1"));
        const QString all = QStringLiteral(
            "SELECT leibie || '|' || field1 || '|' || field2 || '|' || field3 || '|' || field4 || '|' || "
            "field5 || '|' || field6 || '|' || field7 || '|' || field8 || '|' || field9 || '|' || field10 || "
            "'|' || field11 || '|' || field12 || '|' || field13 || '|' || field14 || '|' || field15 FROM "
            "txl");
        QCOMPARE(f.t.column(all),
                 QStringList{QString::number(a) + "|v1|v2|v3|v4|v5|v6|v7|v8|v9|v10|v11|v12|v13|v14|v15"});
        // Update writes leibie too: the row afterwards holds 0, and every field is rewritten, with
        // field2 trimmed to 新.
        c.leibie = 0;
        c.fields[1] = QStringLiteral("  新 ");
        QVERIFY(f.store.updateContact(c));
        QCOMPARE(f.t.column(all), QStringList{"0|v1|新|v3|v4|v5|v6|v7|v8|v9|v10|v11|v12|v13|v14|v15"});
        // Once the row is removed, updateContact on the same id fails with the store's message in
        // lastError.
        QVERIFY(f.store.removeContacts({c.id}));
        QVERIFY(!f.store.updateContact(c));
        QCOMPARE(f.t.db().lastError(), QStringLiteral("联系人已不存在。"));
    }

    void clearAfterSaveFlagsAreTheCheckTxlSettings()
    {
        Fixture f;
        // Each flag is kept in the ziduan table as a row named CheckTXL plus the field number,
        // with neirong 1. clearAfterSave() returns them indexed by field number minus 1.
        QVERIFY(f.fieldStore.setClearAfterSave(3, true));
        QVERIFY(f.fieldStore.setClearAfterSave(15, true));
        const auto clear = f.fieldStore.clearAfterSave();
        QStringList on;
        for (int i = 0; i < Contact::fieldCount; ++i) {
            if (clear[std::size_t(i)])
                on << QString::number(i + 1);
        }
        QCOMPARE(on, (QStringList{"3", "15"}));
        // Sorting by the text puts CheckTXL15 before CheckTXL3.
        QCOMPARE(f.t.column(QStringLiteral("SELECT ziduan FROM ziduan WHERE neirong = '1' AND ziduan LIKE "
                                           "'CheckTXL%' ORDER BY ziduan")),
                 (QStringList{"CheckTXL15", "CheckTXL3"}));
    }
};

QTEST_GUILESS_MAIN(ContactStoreTest)
#include "tst_contact_store.moc"
