/*
 * Fills a database with a ready-made household example. SampleLedger::fill adds a user and two
 * books and makes the first book current for admin. It then adds lookup lists, records, a budget,
 * reminders, contacts and a diary entry, and stops at the first step that fails. The spendings
 * table drives both the lookup lists and the records, so every person, method, category and item a
 * record uses also appears in the lists. All dates are counted from today.
 */
#include "SampleLedger.h"

#include "budget/store/BudgetLine.h"
#include "budget/store/BudgetStore.h"
#include "contacts/store/Contact.h"
#include "contacts/store/ContactCategory.h"
#include "contacts/store/ContactStore.h"
#include "data/Record.h"
#include "diary/store/DiaryEntry.h"
#include "diary/store/DiaryStore.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/LookupListStore.h"
#include "reminders/store/Reminder.h"
#include "reminders/store/ReminderStore.h"
#include "users/store/BookStore.h"
#include "users/store/UserStore.h"

#include <QStringList>

namespace {

// sign is "-" or "+"; everyDays is the interval in days, except that 30 means once a month on the
// 10th.
struct Spending
{
    const char* sign;
    const char* person;
    const char* method;
    const char* category;
    const char* item;
    double price;
    double quantity;
    const char* note;
    int everyDays;
};

// What a family of three pays and earns, and how often; prices vary a little by day.
constexpr Spending spendings[] = {
    {"-", "张三", "现金", "餐饮", "早餐", 12.5, 1, "", 1},
    {"-", "李四", "微信", "餐饮", "午餐", 28, 1, "公司附近", 1},
    {"-", "李四", "支付宝", "购物", "日用品", 46.8, 1, "超市", 4},
    {"-", "张三", "银行卡", "交通", "地铁", 4, 2, "上下班", 2},
    {"-", "张小明", "现金", "教育", "文具", 15, 2, "", 9},
    {"-", "张三", "银行卡", "居住", "水电费", 236.4, 1, "每月缴费", 30},
    {"-", "李四", "信用卡", "服饰", "衣服", 299, 1, "换季", 25},
    {"-", "张三", "微信", "娱乐", "电影", 45, 3, "周末全家", 14},
    {"+", "张三", "银行卡", "工资", "月薪", 9800, 1, "", 30},
    {"+", "李四", "银行卡", "工资", "月薪", 7600, 1, "", 30},
    {"+", "李四", "支付宝", "理财", "利息", 58.3, 1, "余额宝", 15},
};

// Collects distinct people, methods and categories in first-seen order, adds them, then adds each
// category's items under the category name as key; returns false at the first add that fails.
bool addLists(LookupListStore& lists, int bookId)
{
    QStringList people, methods, categories;
    for (const Spending& s : spendings) {
        for (auto [list, value] :
             {std::pair{&people, s.person}, {&methods, s.method}, {&categories, s.category}})
            if (!list->contains(QString::fromUtf8(value)))
                list->append(QString::fromUtf8(value));
    }
    for (const QString& person : people)
        if (!lists.add(LookupListStore::peopleKey(), person, bookId))
            return false;
    for (const QString& method : methods)
        if (!lists.add(LookupListStore::methodsKey(), method, bookId))
            return false;
    for (const QString& category : categories)
        if (!lists.add(LookupListStore::categoriesKey(), category, bookId))
            return false;
    for (const Spending& s : spendings) {
        const QString category = QString::fromUtf8(s.category);
        const QString item = QString::fromUtf8(s.item);
        // exists is checked because two rows share the same category and item; adding that pair
        // twice is avoided.
        if (!lists.exists(category, item, bookId) && !lists.add(category, item, bookId))
            return false;
    }
    return lists.add(LookupListStore::notesKey(), QStringLiteral("超市"), bookId);
}

bool addRecords(Database& db, int bookId, const QDate& today)
{
    LedgerStore ledger(db);
    // The loop starts on the 1st of the month five months before today's, so it covers six
    // calendar months up to today.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-5);
    int day = 0;
    for (QDate date = first; date <= today; date = date.addDays(1), ++day) {
        for (const Spending& s : spendings) {
            // Monthly payments fall on the 10th, as salaries and bills do.
            const bool due = s.everyDays == 30 ? date.day() == 10 : day % s.everyDays == 0;
            if (!due)
                continue;
            Record record;
            record.szflag = QString::fromUtf8(s.sign);
            record.datee = date;
            record.people = QString::fromUtf8(s.person);
            record.fangshi = QString::fromUtf8(s.method);
            record.leibie = QString::fromUtf8(s.category);
            record.xiang = QString::fromUtf8(s.item);
            // Only daily rows vary: 12.5 becomes 12.5, 13.5, … 16.5 as day % 5 runs from 0 to 4.
            record.jine = s.everyDays == 1 ? s.price + (day % 5) : s.price;
            record.shuliang = s.quantity;
            record.beizhu = QString::fromUtf8(s.note);
            record.zhangtao = bookId;
            if (!ledger.addRecord(record))
                return false;
        }
    }
    return true;
}

bool addBudget(Database& db, int bookId, const QDate& today)
{
    BudgetStore budgets(db);
    // Budget lines cover only today's year and month.
    const struct
    {
        const char* sign;
        const char* category;
        double amount;
    } lines[] = {{"-", "餐饮", 1500}, {"-", "购物", 600}, {"-", "交通", 300}, {"+", "工资", 17000}};
    for (const auto& l : lines) {
        BudgetLine line;
        line.zhangtao = bookId;
        line.szflag = QString::fromUtf8(l.sign);
        line.leibie = QString::fromUtf8(l.category);
        line.iyear = today.year();
        line.imonth = today.month();
        line.ysjine = l.amount;
        if (!budgets.add(line))
            return false;
    }
    return true;
}

bool addReminders(Database& db, const QDate& today)
{
    ReminderStore reminders(db);
    Reminder rent;
    // The rent reminder is three days ahead at 9:00; the walk is today at 19:30 and repeats daily.
    rent.datee = QDateTime(today.addDays(3), QTime(9, 0));
    rent.shengyin = QStringLiteral("Normal.wav");
    rent.neirong = QStringLiteral("交房租");
    Reminder walk;
    walk.datee = QDateTime(today, QTime(19, 30));
    walk.shengyin = QStringLiteral("DayRemind.wav");
    walk.neirong = QStringLiteral("晚饭后散步");
    walk.daily = true;
    // Both reminders must come back Added; a second call is skipped if the first fails.
    return reminders.add(rent) == ReminderStore::AddOutcome::Added &&
           reminders.add(walk) == ReminderStore::AddOutcome::Added;
}

bool addContacts(Database& db)
{
    ContactStore contacts(db);
    // The id starts at 0; the contacts below read category->id after both adds, so each gets
    // whatever id addCategory leaves in these objects.
    ContactCategory family{0, QStringLiteral("亲友")};
    ContactCategory work{0, QStringLiteral("同事")};
    if (contacts.addCategory(family) != ContactStore::NameOutcome::Done ||
        contacts.addCategory(work) != ContactStore::NameOutcome::Done)
        return false;
    const struct
    {
        const ContactCategory* category;
        const char* name;
        const char* mobile;
        const char* company;
    } people[] = {{&family, "王芳", "138 0000 1234", ""},
                  {&family, "赵强", "139 1111 5678", ""},
                  {&work, "陈静", "137 2222 9012", "东方贸易公司"},
                  {&work, "刘洋", "136 3333 3456", "东方贸易公司"}};
    for (const auto& person : people) {
        Contact contact;
        contact.leibie = person.category->id;
        // Only fields 0, 2 and 4 are set; the rest keep their defaults.
        contact.fields[0] = QString::fromUtf8(person.name);
        contact.fields[2] = QString::fromUtf8(person.company);
        contact.fields[4] = QString::fromUtf8(person.mobile);
        if (!contacts.addContact(contact))
            return false;
    }
    return true;
}

bool addDiary(Database& db, const QString& folder, const QDate& today)
{
    DiaryStore diary(db, folder);
    DiaryEntry entry;
    // The folder must be added first: the entry is created in it three days ago at 20:15, and &&
    // skips create if addFolder fails.
    return diary.addFolder(QStringLiteral("家事")) &&
           diary.create(QStringLiteral("装修记账"), QStringLiteral("家事"),
                        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0\\fs24 "
                        "\\b \\u20170?\\u22825?\\b0  \\u20080?\\u20102?\\u27833?\\u28422?\\par}",
                        QDateTime(today.addDays(-3), QTime(20, 15)), &entry);
}

} // namespace

bool SampleLedger::fill(Database& db, const QString& folder, const QDate& today)
{
    BookStore books(db);
    UserStore users(db);
    // Fails at once if the user cannot be added.
    if (!users.addUser(QStringLiteral("lisi"), QStringLiteral("李四"), QStringLiteral("908172")))
        return false;
    // addBook returns 0 on failure; the first book is shared with the new user, and the second
    // book is shared with no one.
    const qint64 home =
        books.addBook(QStringLiteral("家庭日常"), QStringLiteral("admin"), {QStringLiteral("lisi")});
    const qint64 shop = books.addBook(QStringLiteral("小店经营"), QStringLiteral("admin"), {});
    if (home == 0 || shop == 0)
        return false;
    LookupListStore lists(db);
    // The current book is set first, then each filler runs in order, all on the first book; &&
    // stops at the first false.
    return users.setCurrentBook(QStringLiteral("admin"), int(home)) && addLists(lists, int(home)) &&
           addRecords(db, int(home), today) && addBudget(db, int(home), today) && addReminders(db, today) &&
           addContacts(db) && addDiary(db, folder, today);
}
