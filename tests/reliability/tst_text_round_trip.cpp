// Every text a store keeps comes back exactly as it went in: quotes, wildcards, brackets,
// separators, emoji, long texts and blanks at either end. Trimming is the windows' business.
#include "TestDatabase.h"
#include "budget/store/BudgetStore.h"
#include "contacts/store/Contact.h"
#include "contacts/store/ContactCategory.h"
#include "contacts/store/ContactStore.h"
#include "data/Record.h"
#include "data/Settings.h"
#include "diary/store/DiaryEntry.h"
#include "diary/store/DiaryStore.h"
#include "ledger/store/BookDirectory.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/LookupListStore.h"
#include "ledger/store/SortSpec.h"
#include "reminders/store/ReminderStore.h"
#include "users/store/BookStore.h"
#include "users/store/UserStore.h"

#include <QTest>

// Each data row's text is written through every store and read back. Per-field suffixes make a
// value that lands in the wrong column fail.
class TextRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows cover SQL quoting, LIKE wildcards, bracket classes, list separators and tabs,
    // markup characters, characters beyond the Basic Multilingual Plane including a joined emoji
    // sequence, length, and blanks at both ends.
    void storesKeepTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quote") << QStringLiteral("O'Brien 的 '店'");
        QTest::newRow("double quote") << QStringLiteral("说 \"你好\"");
        QTest::newRow("wildcards") << QStringLiteral("100% a_b");
        QTest::newRow("brackets") << QStringLiteral("[x] [^a-z]");
        QTest::newRow("separators") << QStringLiteral("a;b, c\td");
        QTest::newRow("ampersand") << QStringLiteral("A&B &amp; <b>");
        QTest::newRow("emoji") << QStringLiteral("😀 家 👨‍👩‍👧");
        // 300 copies of one character.
        QTest::newRow("300 characters") << QString(300, QChar(0x8D26));
        QTest::newRow("blanks at both ends") << QStringLiteral("  两头空格  ");
        QTest::newRow("everything") << QStringLiteral(" ' % _ [ ] ; \" & 😀 ");
    }

    void storesKeepTheText()
    {
        QFETCH(QString, text);
        TestDatabase t;
        const int book = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));

        Record record;
        record.szflag = QStringLiteral("-");
        record.datee = QDate(2025, 3, 9);
        record.people = text;
        // Each field gets a distinct suffix, so a store that swapped two columns fails the
        // comparisons below.
        record.fangshi = text + QStringLiteral("1");
        record.leibie = text + QStringLiteral("2");
        record.xiang = text + QStringLiteral("3");
        record.beizhu = text + QStringLiteral("4");
        record.jine = 1;
        record.shuliang = 1;
        record.zhangtao = book;
        LedgerStore ledger(t.db());
        QVERIFY(ledger.addRecord(record));
        // The record is dated in the queried month, so exactly one comes back.
        const auto month = ledger.monthRecords(book, 2025, 3, SortSpec());
        QVERIFY(month && month->size() == 1);
        const Record& stored = month->front();
        QCOMPARE(stored.people, record.people);
        QCOMPARE(stored.fangshi, record.fangshi);
        QCOMPARE(stored.leibie, record.leibie);
        QCOMPARE(stored.xiang, record.xiang);
        QCOMPARE(stored.beizhu, record.beizhu);

        LookupListStore lists(t.db());
        QVERIFY(lists.add(LookupListStore::peopleKey(), text, book));
        // An item list is keyed by its category's name.
        QVERIFY(lists.add(text, text + QStringLiteral("项"), book));
        QCOMPARE(lists.load(LookupListStore::peopleKey(), book), QStringList{text});
        QCOMPARE(lists.load(text, book), QStringList{text + QStringLiteral("项")});
        QVERIFY(lists.exists(LookupListStore::peopleKey(), text, book));

        BookStore books(t.db());
        const qint64 named = books.addBook(text, QStringLiteral("admin"), {});
        QVERIFY(named > 0);
        // The name is read back through BookDirectory rather than through the store that wrote it.
        QCOMPARE(BookDirectory(t.db()).bookName(int(named)), text);

        UserStore users(t.db());
        // The user name loses ']' and the blanks at its ends, then gains "u" so it is never empty:
        // "[x] [^a-z]" becomes "[x [^a-zu". The display name keeps the text as it is.
        const QString userName = QString(text).remove(QLatin1Char(']')).trimmed() + QStringLiteral("u");
        QVERIFY(users.addUser(userName, text, QStringLiteral("pw")));
        const auto ordinary = users.ordinaryUsers();
        // The fresh database must hold no ordinary user other than this one.
        QCOMPARE(ordinary.size(), size_t(1));
        QCOMPARE(ordinary.front().userName, userName);
        QCOMPARE(ordinary.front().displayName, text);

        BudgetLine line;
        line.zhangtao = book;
        line.szflag = BudgetLine::expenditure();
        line.people = text;
        line.fangshi = text + QStringLiteral("1");
        line.leibie = text + QStringLiteral("2");
        line.xiangmu = text + QStringLiteral("3");
        line.iyear = 2025;
        line.imonth = 3;
        line.ysjine = 10;
        BudgetStore budgets(t.db());
        QVERIFY(budgets.add(line));
        const auto lines = budgets.monthLines(book, 2025, 3);
        // An expenditure line must come back in the expenditure list, and only once.
        QVERIFY(lines && lines->expenditure.size() == 1);
        QCOMPARE(lines->expenditure.front().people, line.people);
        QCOMPARE(lines->expenditure.front().fangshi, line.fangshi);
        QCOMPARE(lines->expenditure.front().leibie, line.leibie);
        QCOMPARE(lines->expenditure.front().xiangmu, line.xiangmu);

        Reminder reminder;
        reminder.datee = QDateTime(QDate(2025, 3, 9), QTime(8, 0));
        reminder.shengyin = QStringLiteral("Normal.wav");
        reminder.neirong = text;
        ReminderStore reminders(t.db());
        QCOMPARE(reminders.add(reminder), ReminderStore::AddOutcome::Added);
        const auto all = reminders.all();
        QVERIFY(all && all->size() == 1);
        QCOMPARE(all->front().neirong, text);

        // Contacts are kept trimmed, as their forms show them.
        ContactStore contacts(t.db());
        // The id starts at 0; the contact below takes category.id after addCategory has run.
        ContactCategory category{0, text};
        QCOMPARE(contacts.addCategory(category), ContactStore::NameOutcome::Done);
        Contact contact;
        contact.leibie = category.id;
        for (int field = 0; field < Contact::fieldCount; ++field)
            contact.fields[size_t(field)] = text + QString::number(field);
        QVERIFY(contacts.addContact(contact));
        const auto categories = contacts.categories();
        QVERIFY(categories && categories->size() == 1);
        // Category names and contact fields come back trimmed, so these comparisons use trimmed
        // texts.
        QCOMPARE(categories->front().name, text.trimmed());
        // The search is given the trimmed text and must find the single contact.
        const auto found = contacts.search(text.trimmed());
        QVERIFY(found && found->size() == 1);
        for (int field = 0; field < Contact::fieldCount; ++field)
            QCOMPARE(found->front().fields[size_t(field)], (text + QString::number(field)).trimmed());

        DiaryStore diary(t.db(), t.folder());
        QVERIFY(diary.addFolder(text));
        DiaryEntry entry;
        // The entry's content is a short RTF byte string; only its title and folder are compared.
        QVERIFY(diary.create(text + QStringLiteral("题"), text, QByteArray("{\\rtf1 x}"),
                             QDateTime(QDate(2025, 3, 9), QTime(8, 0)), &entry));
        // The folder list must hold exactly the one folder added.
        QCOMPARE(diary.folders(), std::optional<QStringList>(QStringList{text}));
        const auto entries = diary.entries(text);
        QVERIFY(entries && entries->size() == 1);
        QCOMPARE(entries->front().title, text + QStringLiteral("题"));
        QCOMPARE(entries->front().folder, text);

        Settings settings(t.db());
        // The value is stored under this key and must read back exactly as written.
        QVERIFY(settings.setValue(QStringLiteral("mrMima"), text));
        QCOMPARE(settings.value(QStringLiteral("mrMima")), text);
    }
};

QTEST_GUILESS_MAIN(TextRoundTripTest)
#include "tst_text_round_trip.moc"
