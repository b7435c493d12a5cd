#include "BareLedger.h"

#include <QDate>

#include <sqlite3.h>

namespace {
std::string text(sqlite3_stmt* s, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string(p, size_t(sqlite3_column_bytes(s, column))) : std::string();
}
} // namespace

BareLedger::BareLedger(const QString& path)
{
    sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
}

BareLedger::~BareLedger()
{
    sqlite3_close(m_db);
}

BareLedger::Result BareLedger::load(const char* sql, const std::vector<std::string>& texts, int book)
{
    Result result;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
    sqlite3_bind_int(s, 1, book);
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(s, int(i) + 2, texts[i].c_str(), int(texts[i].size()), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
        Row r{sqlite3_column_int64(s, 0),
              text(s, 1),
              text(s, 2),
              text(s, 3),
              text(s, 4),
              text(s, 5),
              text(s, 6),
              text(s, 9),
              sqlite3_column_double(s, 7),
              sqlite3_column_double(s, 8),
              sqlite3_column_double(s, 11),
              sqlite3_column_int(s, 10)};
        const double total = r.jine * r.shuliang;
        if (r.szflag == "-") {
            result.expenditure += total;
            result.balance -= total;
        } else if (r.szflag == "+") {
            result.income += total;
            result.balance += total;
        }
        result.rows.push_back(std::move(r));
    }
    sqlite3_finalize(s);
    return result;
}

BareLedger::Result BareLedger::month(int book, int year, int month, const char* order)
{
    const QDate first(year, month, 1);
    const std::string sql = std::string("SELECT id, szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, "
                                        "beizhu, zhangtao, zjia FROM shouzhi WHERE zhangtao = ?1 AND datee >= ?2 "
                                        "AND datee < ?3") +
                            order;
    return load(sql.c_str(),
                {first.toString(Qt::ISODate).toStdString(), first.addMonths(1).toString(Qt::ISODate).toStdString()},
                book);
}

BareLedger::Result BareLedger::day(int book, const std::string& isoDate)
{
    return load("SELECT id, szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, beizhu, zhangtao, zjia "
                "FROM shouzhi WHERE zhangtao = ?1 AND datee = ?2 ORDER BY datee ASC",
                {isoDate}, book);
}

BareLedger::Result BareLedger::category(int book, const std::string& category)
{
    return load("SELECT id, szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, beizhu, zhangtao, zjia "
                "FROM shouzhi WHERE zhangtao = ?1 AND leibie = ?2 ORDER BY datee ASC",
                {category}, book);
}

BareLedger::Result BareLedger::login(const std::string& user, const std::string& digest, int year, int month)
{
    sqlite3_stmt* s = nullptr;
    int book = 0;
    sqlite3_prepare_v2(m_db, "SELECT quanxiang FROM users WHERE username = ?1 AND psw = ?2", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, user.c_str(), int(user.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, digest.c_str(), int(digest.size()), SQLITE_STATIC);
    if (sqlite3_step(s) == SQLITE_ROW)
        book = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    const std::string entry = "[" + user + "]";
    sqlite3_prepare_v2(m_db, "SELECT name FROM zhangtao WHERE instr(quanxian, ?1) > 0", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, entry.c_str(), int(entry.size()), SQLITE_STATIC);
    std::vector<std::string> names;
    while (sqlite3_step(s) == SQLITE_ROW)
        names.push_back(text(s, 0));
    sqlite3_finalize(s);
    return this->month(book, year, month);
}
