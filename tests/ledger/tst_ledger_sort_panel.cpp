/*
 * Tests the ledger page's sort panel through LedgerPageFixture. Three records are added to book
 * 家庭, the eight sort settings are written beforehand or chosen in the panel, and each test checks
 * three things: what the four field and direction combo boxes show, the ORDER BY clause the page
 * builds, and the order of the record notes it lists. The page reads the settings at log-in, so
 * tests write them before f.logIn. A choice in the panel is stored at once and reloads the list.
 * While the filter panel is open, the new order only takes effect at the next filter run or when
 * the filter closes. The reset button writes all eight settings back, in key order.
 */
#include "LedgerPageFixture.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// The settings come in pairs for each sort key: order_strN holds the field text of key N and
// orderN its direction text. In every eight-value list below, position 2*N-2 is therefore the
// field and 2*N-1 the direction.
const QStringList settingKeys{"order_str1", "order1", "order_str2", "order2",
                              "order_str3", "order3", "order_str4", "order4"};

// Three March records whose date, price and person orders all differ.
int addRows(LedgerPageFixture& f)
{
    // The fourth argument is the value the 单价 key sorts on, and each key gives a different order.
    // By 单价 the order is r2 (10), r1 (20), r3 (30). By person it is r3 (a), r1 (b), r2 (c). By
    // flag descending the two '-' records come before the '+' one, since '-' sorts after '+'. The
    // book id is returned so a test can add records to it later.
    const int book = f.addBook(QStringLiteral("家庭"));
    f.addRecord(book, QDate(2024, 3, 1), QStringLiteral("-"), 20, QStringLiteral("r1"), 1,
                QStringLiteral("b"));
    f.addRecord(book, QDate(2024, 3, 2), QStringLiteral("+"), 10, QStringLiteral("r2"), 1,
                QStringLiteral("c"));
    f.addRecord(book, QDate(2024, 3, 3), QStringLiteral("-"), 30, QStringLiteral("r3"), 1,
                QStringLiteral("a"));
    return book;
}

// Clicks the button the tool bar made for the named action, as a user would, instead of triggering
// the action itself.
void clickAction(const LedgerPageFixture& f, const char* action)
{
    auto* bar = f.control<QToolBar>("ledgerToolBar");
    QTest::mouseClick(bar->widgetForAction(f.control<QAction>(action)), Qt::LeftButton);
}

} // namespace

class SortPanelTest : public QObject
{
    Q_OBJECT

    static QComboBox* field(const LedgerPageFixture& f, int key)
    {
        // Field and direction combos are found by object name with the 1-based key number
        // appended, so key 1 is sortField1 and sortDirection1.
        return f.page->findChild<QComboBox*>(QStringLiteral("sortField%1").arg(key));
    }
    static QComboBox* direction(const LedgerPageFixture& f, int key)
    {
        return f.page->findChild<QComboBox*>(QStringLiteral("sortDirection%1").arg(key));
    }

private slots:
    // Each row has five parts: the eight stored texts, what the combos then show, their current
    // indexes, the expected clause and the resulting note order. An empty field text selects index
    // 0, the blank entry of the field combo. A text that matches no entry selects -1 and shows as
    // empty.
    void storedKeysAreShownAndUsed_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("indexes");
        QTest::addColumn<QString>("clause");
        QTest::addColumn<QStringList>("notes");
        // Only field 1 is set, to 日期, which sits at index 2 of the field combo. The clause
        // therefore sorts by datee alone.
        QTest::newRow("delivered") << QStringList{"日期", "升序", "", "升序", "", "升序", "", "升序"}
                                   << QStringList{"日期", "升序", "", "升序", "", "升序", "", "升序"}
                                   << QList<int>{2, 0, 0, 0, 0, 0, 0, 0} << " order by datee ASC"
                                   << QStringList{"r1", "r2", "r3"};
        // Keys 1 and 3 have no field, so the clause joins keys 2 and 4 only, with a comma and no
        // space. szflag DESC puts r1 and r3 before r2, then jine ASC puts r1 (20) before r3 (30).
        // The blank direction of key 3 selects -1, because the direction combo has no blank entry.
        QTest::newRow("empty key between")
            << QStringList{"", "升序", "标记", "降序", "", "", "单价", "升序"}
            << QStringList{"", "升序", "标记", "降序", "", "", "单价", "升序"}
            << QList<int>{0, 0, 7, 1, 0, -1, 8, 0} << " order by szflag DESC,jine ASC"
            << QStringList{"r1", "r3", "r2"};
        // 价格 and 往下 match no entry. Key 1 therefore drops out of the clause, and key 2 sorts by
        // people with no direction word, leaving only a trailing space. People ascending (a, b, c)
        // gives r3, r1, r2.
        QTest::newRow("unknown texts select nothing")
            << QStringList{"价格", "升序", "人员", "往下", "", "升序", "", "升序"}
            << QStringList{"", "升序", "人员", "", "", "升序", "", "升序"}
            << QList<int>{-1, 0, 3, -1, 0, 0, 0, 0} << " order by people " << QStringList{"r3", "r1", "r2"};
    }

    void storedKeysAreShownAndUsed()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, indexes);
        QFETCH(QString, clause);
        QFETCH(QStringList, notes);
        LedgerPageFixture f;
        addRows(f);
        // The settings must be in place before log-in, because that is when the page reads them. A
        // failed write would make every later comparison meaningless.
        for (int i = 0; i < settingKeys.size(); ++i)
            QVERIFY(f.settings.setValue(settingKeys.at(i), stored.at(i)));
        f.logIn(QStringLiteral("家庭"));
        // For key k, shown and indexes hold the field at 2k-2 and the direction at 2k-1. For k = 3
        // that is positions 4 and 5.
        for (int key = 1; key <= 4; ++key) {
            QCOMPARE(field(f, key)->currentText(), shown.at(2 * key - 2));
            QCOMPARE(field(f, key)->currentIndex(), indexes.at(2 * key - 2));
            QCOMPARE(direction(f, key)->currentText(), shown.at(2 * key - 1));
            QCOMPARE(direction(f, key)->currentIndex(), indexes.at(2 * key - 1));
        }
        QCOMPARE(f.page->sort().clause(), clause);
        QCOMPARE(f.notes(), notes);
    }

    void choosingAKeyStoresItAndReloads()
    {
        LedgerPageFixture f;
        addRows(f);
        f.logIn(QStringLiteral("家庭"));
        // The field combo has twelve entries, the blank one included, and the direction combo has
        // two, 升序 and 降序.
        QCOMPARE(field(f, 1)->count(), 12);
        QCOMPARE(direction(f, 1)->count(), 2);
        // The sort tool-bar button makes the panel visible; the combos were already reachable
        // before it was shown.
        clickAction(f, "sortAction");
        QVERIFY(!f.control<QWidget>("sortPanel")->isHidden());

        // Choosing a field stores its text under order_str1 at once and reloads the list: by
        // amount ascending that is r2 (10), r1 (20), r3 (30). The 降序 direction then reverses it.
        LedgerPageFixture::choose(field(f, 1), QStringLiteral("单价"));
        QCOMPARE(f.settings.value(QStringLiteral("order_str1")), QStringLiteral("单价"));
        QCOMPARE(f.notes(), (QStringList{"r2", "r1", "r3"}));
        LedgerPageFixture::choose(direction(f, 1), QStringLiteral("降序"));
        QCOMPARE(f.settings.value(QStringLiteral("order1")), QStringLiteral("降序"));
        QCOMPARE(f.notes(), (QStringList{"r3", "r1", "r2"}));

        // Keys after an empty one still count; the first key decides first.
        LedgerPageFixture::choose(field(f, 1), QString());
        // With field 1 blank, key 3 (people, direction still 升序) decides: a, b, c gives r3, r1,
        // r2.
        LedgerPageFixture::choose(field(f, 3), QStringLiteral("人员"));
        QCOMPARE(f.settings.value(QStringLiteral("order_str1")), QString());
        QCOMPARE(f.settings.value(QStringLiteral("order_str3")), QStringLiteral("人员"));
        QCOMPARE(f.notes(), (QStringList{"r3", "r1", "r2"}));
        // Turning key 3 to 降序 flips the people order to c, b, a, which is r2, r1, r3.
        LedgerPageFixture::choose(direction(f, 3), QStringLiteral("降序"));
        QCOMPARE(f.notes(), (QStringList{"r2", "r1", "r3"}));

        // The day loads follow the same order.
        LedgerPageFixture::clickTab(f.dayTabs(), 2);
        QCOMPARE(f.notes(), QStringList{"r2"});
    }

    void failedKeyWriteIsReported()
    {
        LedgerPageFixture f;
        addRows(f);
        // With its ziduan row deleted, a write to order_str1 finds no row to change. The reset
        // test below shows that settings are written by UPDATE.
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM ziduan WHERE ziduan = 'order_str1'")));
        f.logIn(QStringLiteral("家庭"));
        clickAction(f, "sortAction");

        // The failed write shows one error prompt that names the key, yet the list is still
        // reloaded in the chosen order.
        LedgerPageFixture::choose(field(f, 1), QStringLiteral("单价"));
        QCOMPARE(f.prompt.texts(), QStringList{"找不到设置项：order_str1"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
        // The order chosen still holds for this run.
        QCOMPARE(f.notes(), (QStringList{"r2", "r1", "r3"}));
        // A failure on one key does not block the others: order1 is written and no second prompt
        // appears.
        LedgerPageFixture::choose(direction(f, 1), QStringLiteral("降序"));
        QCOMPARE(f.prompt.texts().size(), 1);
        QCOMPARE(f.settings.value(QStringLiteral("order1")), QStringLiteral("降序"));
    }

    void keysWaitForTheFilterWhileItIsOpen()
    {
        LedgerPageFixture f;
        const int book = addRows(f);
        f.logIn(QStringLiteral("家庭"));
        // The filter panel is opened before the sort panel. From now on, sort choices are stored
        // but not applied to the list.
        clickAction(f, "filterAction");
        clickAction(f, "sortAction");
        QCOMPARE(f.notes(), (QStringList{"r1", "r2", "r3"}));
        // r4 is dated July 2023 and added after log-in, so only a later load can list it.
        f.addRecord(book, QDate(2023, 7, 1), QStringLiteral("-"), 15, QStringLiteral("r4"), 1,
                    QStringLiteral("d"));

        LedgerPageFixture::choose(field(f, 1), QStringLiteral("单价"));
        QCOMPARE(f.settings.value(QStringLiteral("order_str1")), QStringLiteral("单价"));
        // The choice is stored, but the notes are unchanged and r4 is absent, so no reload took
        // place.
        QCOMPARE(f.notes(), (QStringList{"r1", "r2", "r3"}));
        // Reset writes 日期 back to order_str1 while the filter is open, again without reloading.
        QTest::mouseClick(f.control<QPushButton>("sortReset"), Qt::LeftButton);
        QCOMPARE(f.settings.value(QStringLiteral("order_str1")), QStringLiteral("日期"));
        QCOMPARE(f.notes(), (QStringList{"r1", "r2", "r3"}));
        LedgerPageFixture::choose(direction(f, 1), QStringLiteral("降序"));

        // The next run of the filter uses the new order.
        QTest::mouseClick(f.control<QPushButton>("filterRun"), Qt::LeftButton);
        // Date descending gives r3, r2, r1 for March, then r4 from 2023. r4 appears because this
        // list comes from the filter run rather than the period load.
        QCOMPARE(f.notes(), (QStringList{"r3", "r2", "r1", "r4"}));
        // Closing the filter reloads the period in that order.
        QTest::mouseClick(f.control<QToolButton>("filterClose"), Qt::LeftButton);
        // r4 lies outside the period, so only the three March records remain, still in descending
        // date order.
        QCOMPARE(f.notes(), (QStringList{"r3", "r2", "r1"}));
    }

    void resetWritesTheEightSettingsInOrder()
    {
        LedgerPageFixture f;
        addRows(f);
        // The stored values differ from the defaults in every position, so reset must rewrite all
        // eight. At log-in 人员 降序 decides the order: c, b, a gives r2, r1, r3.
        const QStringList odd{"人员", "降序", "单价", "降序", "备注", "", "总价", "降序"};
        for (int i = 0; i < settingKeys.size(); ++i)
            f.settings.setValue(settingKeys.at(i), odd.at(i));
        f.logIn(QStringLiteral("家庭"));
        QCOMPARE(f.notes(), (QStringList{"r2", "r1", "r3"}));
        // The trigger copies every UPDATE of ziduan into table written, so rowid order records the
        // order of the writes the reset makes.
        QVERIFY(f.t.db().execute(QStringLiteral("CREATE TABLE written (ziduan TEXT, neirong TEXT)")));
        QVERIFY(
            f.t.db().execute(QStringLiteral("CREATE TRIGGER log_settings AFTER UPDATE ON ziduan BEGIN "
                                            "INSERT INTO written VALUES (new.ziduan, new.neirong); END")));

        clickAction(f, "sortAction");
        QTest::mouseClick(f.control<QPushButton>("sortReset"), Qt::LeftButton);
        QStringList written;
        // ifnull turns a NULL value into empty text, so a blank setting reads key= whether it is
        // stored as NULL or as an empty string.
        QSqlQuery q = f.t.db().query(
            QStringLiteral("SELECT ziduan || '=' || ifnull(neirong, '') FROM written ORDER BY rowid"));
        while (q.next())
            written.append(q.value(0).toString());
        // There are eight updates in key order, field before direction for each key: 日期 and 升序 for
        // key 1, then blank and 升序 for keys 2 to 4.
        QCOMPARE(written, (QStringList{"order_str1=日期", "order1=升序", "order_str2=", "order2=升序",
                                       "order_str3=", "order3=升序", "order_str4=", "order4=升序"}));
        QCOMPARE(field(f, 1)->currentText(), QStringLiteral("日期"));
        for (int key = 2; key <= 4; ++key) {
            QCOMPARE(field(f, key)->currentIndex(), 0);
            QCOMPARE(field(f, key)->currentText(), QString());
        }
        for (int key = 1; key <= 4; ++key)
            QCOMPARE(direction(f, key)->currentText(), QStringLiteral("升序"));
        // After reset only the date key remains, so the clause is date ascending and the list is
        // reloaded as r1, r2, r3.
        QCOMPARE(f.page->sort().clause(), QStringLiteral(" order by datee ASC"));
        QCOMPARE(f.notes(), (QStringList{"r1", "r2", "r3"}));
    }
};

QTEST_MAIN(SortPanelTest)
#include "tst_ledger_sort_panel.moc"
