/*
 * Builds a benchmark ledger database from a seed. It creates the schema, then inside one
 * transaction fills users, books with their lists and budget lines, and records spread over the
 * chosen years. Two separately seeded generators drive it, one for categories and records and one
 * for budget lines, so equal options give an equal database. Statement wraps one prepared insert
 * for repeated bind and step. After a failure, ok stays false, later inserts are skipped and
 * COMMIT is not run.
 */
#include "DataGenerator.h"

#include "data/PasswordDigest.h"
#include "data/Schema.h"

#include <QDate>
#include <QStringList>
#include <random>
#include <sqlite3.h>

namespace {

const char* const people[] = {"爸爸", "妈妈", "小明", "小红", "爷爷", "奶奶"};
const char* const methods[] = {"现金", "工商银行卡", "建设银行卡", "支付宝",
                               "微信", "信用卡",     "公司报销",   "储蓄卡"};
// Thirty roots: the first 20 become expenditure categories and the last 10 income ones (c >= 20).
const char* const categoryRoots[] = {"餐饮", "交通", "住房",   "水电煤", "通讯", "服饰", "医疗", "教育",
                                     "娱乐", "旅游", "日用品", "家电",   "数码", "人情", "保险", "宠物",
                                     "运动", "书籍", "美容",   "维修",   "工资", "奖金", "理财", "兼职",
                                     "租金", "报销", "利息",   "礼金",   "退款", "其他"};
// Three of the ten notes are empty, so about 3 draws in 10 have no note. The others carry quotes,
// percent signs, underscores and brackets, which are special in SQL strings and LIKE patterns.
const char* const notes[] = {"",          "",           "",     "周末采购", "网购", "O'Brien 代付",
                             "100% 满减", "分期_第1期", "[急]", "年货"};

class Statement
{
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    sqlite3_stmt* get() const { return m_stmt; }
    void text(int i, const QByteArray& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporary QByteArrays can be bound.
        sqlite3_bind_text(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    void integer(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void real(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    bool step()
    {
        // The statement is reset right after stepping so it can be bound again. An insert counts
        // as done only on SQLITE_DONE.
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

bool exec(sqlite3* db, const char* sql, QString* error)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : "sqlite error");
    sqlite3_free(message);
    return false;
}

struct Category
{
    QByteArray name;
    QList<QByteArray> items;
    bool income;
};

struct BudgetRestrictions
{
    bool income = false;
    QByteArray people;
    QByteArray method;
    QByteArray category;
    QByteArray item;
};

// The restrictions of a month's line, as the budget windows store them: empty for "全部". The
// lines go through the kinds a household plans by: everything, a person, a method, a category,
// a category's item and their combinations, drawn from the values the records use.
template <typename Pick>
BudgetRestrictions budgetRestrictions(int line, const QList<Category>& categories, Pick& pick)
{
    BudgetRestrictions r;
    // The condition is drawn first: 8 in 10 draws take an expenditure category (0 to 19), the rest
    // an income one (20 to 29).
    const Category& c = categories.at(pick(10) < 8 ? pick(20) : 20 + pick(10));
    const auto restrictCategory = [&] {
        r.category = c.name;
        r.income = c.income;
    };
    const auto restrictItem = [&] {
        restrictCategory();
        r.item = c.items.at(pick(int(c.items.size())));
    };
    switch (line % 10) {
    case 0:
        break;
    case 1:
        // Case 1 only sets the income direction; case 0 is an unrestricted expenditure line.
        r.income = true;
        break;
    case 2:
        r.people = people[pick(6)];
        break;
    case 3:
        r.method = methods[pick(8)];
        break;
    case 4:
        restrictCategory();
        break;
    case 5:
        restrictItem();
        break;
    case 6:
        r.people = people[pick(6)];
        restrictCategory();
        break;
    case 7:
        r.method = methods[pick(8)];
        restrictItem();
        break;
    case 8:
        r.people = people[pick(6)];
        r.method = methods[pick(8)];
        restrictItem();
        break;
    default:
        r.people = people[pick(6)];
        r.method = methods[pick(8)];
        // Case 9 is the default: a person and a method, with the direction drawn at random.
        r.income = pick(2) == 0;
        break;
    }
    return r;
}

} // namespace

bool generateLedger(const GeneratorOptions& options, GeneratedFacts* facts, QString* error)
{
    if (!Schema::createDatabase(options.path, error))
        return false;
    sqlite3* db = nullptr;
    if (sqlite3_open(options.path.toUtf8().constData(), &db) != SQLITE_OK) {
        *error = QStringLiteral("cannot open %1").arg(options.path);
        sqlite3_close(db);
        return false;
    }
    std::mt19937_64 random(options.seed);
    // Returns a number from 0 to n-1 by taking the remainder.
    const auto pick = [&random](int n) { return int(random() % std::uint64_t(n)); };
    // Budget lines draw from their own sequence, so the records stay what they were before lines
    // were added.
    std::mt19937_64 budgetRandom(options.seed + 1);
    const auto budgetPick = [&budgetRandom](int n) { return int(budgetRandom() % std::uint64_t(n)); };

    // Runs both statements: synchronous writes are turned off, and every insert then lands in one
    // transaction.
    bool ok = exec(db, "PRAGMA synchronous=OFF; BEGIN", error);

    QList<Category> categories;
    for (int c = 0; c < 30; ++c) {
        Category category{QByteArray(categoryRoots[c]), {}, c >= 20};
        // Each category gets 5 to 15 items, named by its root plus a number.
        const int itemCount = 5 + pick(11);
        for (int i = 0; i < itemCount; ++i)
            category.items.append(category.name + QByteArray::number(i + 1) + "号");
        categories.append(category);
    }

    {
        Statement user(db, "INSERT INTO users(username, truename, psw, quanxiang) VALUES (?, ?, ?, ?)");
        for (int u = 1; u <= 5 && ok; ++u) {
            user.text(1, QByteArray("user") + QByteArray::number(u));
            user.text(2, QByteArray("用户") + QByteArray::number(u));
            // All five users share the same password digest.
            user.text(3, passwordDigest(QStringLiteral("123456")).toUtf8());
            user.integer(4, 1);
            ok = user.step();
        }
    }
    ok = ok && exec(db, "UPDATE users SET quanxiang = 1 WHERE truename = '管理员'", error);

    Statement book(db, "INSERT INTO zhangtao(name, quanxian) VALUES (?, ?)");
    Statement list(db, "INSERT INTO leibie(level1, level2, zhangtao) VALUES (?, ?, ?)");
    Statement budget(
        db, "INSERT INTO yusuanbiao(zhangtao, people, szflag, leibie, xiangmu, iyear, imonth, ysjine, "
            "fangshi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int firstYear = options.lastYear - options.years + 1;
    for (int b = 1; b <= options.books && ok; ++b) {
        book.text(1, QByteArray("帐套") + QByteArray::number(b));
        // Odd books list only admin; even books also list user1 and user2, so book 2 is visible to
        // user1.
        book.text(2, b % 2 ? QByteArray("[admin]") : QByteArray("[admin][user1][user2]"));
        ok = book.step();
        // After a failure the lambda still binds, but ok && skips the step.
        const auto addList = [&](const QByteArray& key, const QByteArray& value) {
            list.text(1, key);
            list.text(2, value);
            list.integer(3, b);
            ok = ok && list.step();
        };
        for (const char* p : people)
            addList("people", p);
        for (const char* m : methods)
            addList("fangshi", m);
        for (const Category& c : categories) {
            addList("leibie", c.name);
            for (const QByteArray& item : c.items)
                addList(c.name, item);
        }
        // Empty notes are not added to the list.
        for (const char* n : notes)
            if (*n)
                addList("beizhu", n);
        for (int y = firstYear; y <= options.lastYear && ok; ++y) {
            for (int m = 1; m <= 12 && ok; ++m) {
                for (int line = 0; line < options.budgetLinesPerMonth && ok; ++line) {
                    const BudgetRestrictions r = budgetRestrictions(line, categories, budgetPick);
                    budget.integer(1, b);
                    budget.text(2, r.people);
                    budget.text(3, r.income ? "+" : "-");
                    budget.text(4, r.category);
                    budget.text(5, r.item);
                    budget.integer(6, y);
                    budget.integer(7, m);
                    // Amounts run from 100.00 to 5099.99: (10000 + 0) / 100 up to (10000 + 499999)
                    // / 100.
                    budget.real(8, double(10000 + budgetPick(500000)) / 100.0);
                    budget.text(9, r.method);
                    ok = budget.step();
                }
            }
        }
    }

    Statement record(
        db, "INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, beizhu, "
            "zhangtao, zjia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QDate first(firstYear, 1, 1);
    const qint64 days = first.daysTo(QDate(options.lastYear, 12, 31)) + 1;
    // The last book takes the remainder: 1000 records over 3 books give 333, 333 and 334.
    const qint64 perBook = options.records / options.books;
    for (int b = 1; b <= options.books && ok; ++b) {
        const qint64 count = b == options.books ? options.records - perBook * (options.books - 1) : perBook;
        for (qint64 i = 0; i < count && ok; ++i) {
            // Records spread evenly over the years in date order, several a day.
            const QDate date = first.addDays(i * days / count);
            const Category& c = categories.at(pick(10) < 8 ? pick(20) : 20 + pick(10));
            const double price = double(1 + pick(50000)) / 100.0;
            const double quantity = double(1 + pick(3));
            record.text(1, c.income ? "+" : "-");
            record.text(2, date.toString(Qt::ISODate).toUtf8());
            record.text(3, people[pick(6)]);
            record.text(4, methods[pick(8)]);
            record.text(5, c.name);
            record.text(6, c.items.at(pick(int(c.items.size()))));
            record.real(7, price);
            record.real(8, quantity);
            record.text(9, notes[pick(10)]);
            record.integer(10, b);
            record.real(11, price * quantity);
            ok = record.step();
        }
    }
    // SQLite's message is used only when no earlier step has already set one.
    if (!ok && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    // ANALYZE runs after the commit and gathers statistics for the query planner.
    ok = ok && exec(db, "COMMIT; ANALYZE", error);
    sqlite3_close(db);
    // The facts are fixed values the generator chose, not figures read back from the data.
    if (ok && facts) {
        facts->firstBookName = QStringLiteral("帐套1");
        facts->firstBookId = 1;
        facts->busiestCategory = QString::fromUtf8(categoryRoots[0]);
    }
    return ok;
}
