/*
 * Defines named operations for reliability tests, each a lambda taking the database and a folder
 * and returning whether its store call succeeded. fillSample builds the sample data those
 * operations run on, in one transaction. all() holds the operations in a static list, and find()
 * looks one up by name. The diary-save operation also carries checkDiaryDocuments, which returns
 * an empty string when every diary row still names a complete document and an error text
 * otherwise. homeBook and shopBook are the two book ids that fillSample inserts with explicit ids.
 */
#include "CrashOperations.h"

#include "budget/store/BudgetStore.h"
#include "data/Database.h"
#include "data/Transaction.h"
#include "diary/store/DiaryEntry.h"
#include "diary/store/DiaryStore.h"
#include "ledger/import/store/ImportStore.h"
#include "ledger/store/LookupCopyStore.h"
#include "users/store/BookStore.h"
#include "users/store/UserStore.h"

#include <QFile>

namespace CrashOperations {

namespace {

constexpr int homeBook = 1;
constexpr int shopBook = 2;

// Stops at the first failing execute and returns false, so a caller chaining with && skips the
// remaining steps.
bool insertMany(Database& db, const QString& sql, int count, const std::function<QVariantList(int)>& values)
{
    for (int i = 0; i < count; ++i) {
        if (!db.execute(sql, values(i)))
            return false;
    }
    return true;
}

// A batch as an import of a year's bank statements stages it, with people the lists lack.
std::vector<Record> importBatch()
{
    // The 10000 records go to shopBook; every fourth one, where i % 4 == 0, is "+". For example, i
    // = 5 gives "-", a date in June on the 6th, 导入人5 and a jine of 5.5.
    std::vector<Record> records;
    records.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        Record r;
        r.szflag = i % 4 ? QStringLiteral("-") : QStringLiteral("+");
        r.datee = QDate(2025, 1 + i % 12, 1 + i % 28);
        r.people = QStringLiteral("导入人%1").arg(i % 50);
        r.fangshi = QStringLiteral("银行卡");
        r.leibie = QStringLiteral("类别%1").arg(i % 20);
        r.xiang = QStringLiteral("项目%1").arg(i % 40);
        r.jine = 0.5 + i % 300;
        r.shuliang = 1;
        r.beizhu = QStringLiteral("流水 %1").arg(i);
        r.zhangtao = shopBook;
        records.push_back(r);
    }
    return records;
}

// About 2 MB, so that the kill often falls while the document is written.
QByteArray diaryDocument()
{
    // Forty thousand lines of about fifty bytes each give the roughly 2 MB named above.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0\\fs24 ";
    for (int i = 0; i < 40000; ++i)
        rtf += "\\b line " + QByteArray::number(i) + "\\b0  \\u20013? text of the diary\\par\n";
    return rtf + "}";
}

QString checkDiaryDocuments(Database& db, const QString& folder)
{
    DiaryStore diary(db, folder + QLatin1Char('/'));
    // On failure the check reports the store's own error text, not a document problem.
    const auto entries = diary.entries(QString());
    if (!entries)
        return diary.lastError();
    for (const DiaryEntry& entry : *entries) {
        QFile document(diary.documentPath(entry.key));
        // A document must match diaryDocument() byte for byte; a missing file and a truncated one
        // are both reported.
        if (!document.open(QIODevice::ReadOnly) || document.readAll() != diaryDocument())
            return QStringLiteral("the row of %1 names a missing or half-written document").arg(entry.key);
    }
    return {};
}

} // namespace

bool fillSample(Database& db, QString* error)
{
    // All inserts run inside one transaction and are chained with &&, so the first failure skips
    // the later steps and the commit, and the message is then read from db.lastError(); error must
    // be non-null.
    Transaction transaction(db);
    const bool filled =
        transaction.isActive() &&
        db.execute(QStringLiteral(
            "INSERT INTO users(username, truename, psw, quanxiang) VALUES ('ann', '安', '', 1)")) &&
        db.execute(
            QStringLiteral("INSERT INTO zhangtao(id, name, quanxian) VALUES (1, '家庭', '[admin][ann]')")) &&
        db.execute(
            QStringLiteral("INSERT INTO zhangtao(id, name, quanxian) VALUES (2, '小店', '[admin]')")) &&
        insertMany(db, QStringLiteral("INSERT INTO zhangtao(name, quanxian) VALUES (?, ?)"), 300,
                   [](int i) {
                       // Odd and even books list the same two users in opposite order, so
                       // permission matching is exercised on both orders.
                       return QVariantList{QStringLiteral("帐套%1").arg(i),
                                           i % 2 ? QStringLiteral("[ann][admin]")
                                                 : QStringLiteral("[admin][ann]")};
                   }) &&
        insertMany(
            db,
            QStringLiteral("INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, "
                           "shuliang, beizhu, zhangtao, zjia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            12000,
            [](int i) {
                // The expression i % 97 * 1.25 multiplies the remainder: i = 2 gives a price of
                // 3.5 and a zjia of 7, since the quantity is 2. The dates are zero-padded, so i =
                // 13 gives 2025-02-14.
                const double price = 1 + i % 97 * 1.25;
                return QVariantList{i % 5 ? QStringLiteral("-") : QStringLiteral("+"),
                                    QStringLiteral("2025-%1-%2")
                                        .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                        .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("人%1").arg(i % 7),
                                    QStringLiteral("现金"),
                                    QStringLiteral("类别%1").arg(i % 20),
                                    QStringLiteral("项目%1").arg(i % 40),
                                    price,
                                    2,
                                    QStringLiteral("备注 '%1'").arg(i),
                                    i < 10000 ? homeBook : shopBook,
                                    price * 2};
            }) &&
        insertMany(db, QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES (?, ?, ?)"), 2000,
                   [](int i) {
                       // Rows cycle through five keys; every fifth row uses a key 类别N that matches
                       // a leibie value of the records.
                       const int list = i % 5;
                       const QString key = list == 0   ? QStringLiteral("people")
                                           : list == 1 ? QStringLiteral("fangshi")
                                           : list == 2 ? QStringLiteral("leibie")
                                           : list == 3 ? QStringLiteral("beizhu")
                                                       : QStringLiteral("类别%1").arg(i % 20);
                       return QVariantList{key, QStringLiteral("值%1").arg(i), homeBook};
                   }) &&
        insertMany(
            db,
            QStringLiteral("INSERT INTO yusuanbiao(zhangtao, people, szflag, fangshi, leibie, xiangmu, "
                           "iyear, imonth, ysjine) VALUES (?, '', '-', '', ?, '', 2025, 1, ?)"),
            3000,
            [](int i) {
                // The budget rows all sit in homeBook for January 2025, which is the month
                // budget-copy copies to February.
                return QVariantList{homeBook, QStringLiteral("类别%1").arg(i % 20), 100 + i};
            }) &&
        transaction.commit();
    if (!filled)
        *error = db.lastError();
    return filled;
}

const QList<Operation>& all()
{
    static const QList<Operation> operations{
        {QStringLiteral("book-transfer"),
         [](Database& db, const QString&) {
             // Only TransferResult::Done counts as success.
             return BookStore(db).transferRecords(homeBook, shopBook) == BookStore::TransferResult::Done;
         }},
        {QStringLiteral("book-delete"),
         [](Database& db, const QString&) { return BookStore(db).deleteBook(homeBook); }},
        {QStringLiteral("list-copy"),
         [](Database& db, const QString&) { return LookupCopyStore(db).copyBook(homeBook, shopBook); }},
        {QStringLiteral("budget-copy"),
         [](Database& db, const QString&) { return BudgetStore(db).copyMonth(homeBook, 2025, 1, 2025, 2); }},
        {QStringLiteral("user-rename"),
         [](Database& db, const QString&) {
             UserStore users(db);
             // The user's id is looked up by name first; an empty password is passed as QString().
             return users.updateUser(users.userId(QStringLiteral("ann")), QStringLiteral("anna"),
                                     QStringLiteral("安娜"), QString());
         }},
        {QStringLiteral("import-save"),
         [](Database& db, const QString&) {
             // The 50 list values are exactly the 50 people names that importBatch produces, all
             // in shopBook.
             QList<ListValue> values;
             for (int i = 0; i < 50; ++i)
                 values.append({shopBook, QStringLiteral("people"), QStringLiteral("导入人%1").arg(i)});
             return ImportStore(db).save(importBatch(), values);
         }},
        {QStringLiteral("diary-save"),
         [](Database& db, const QString& folder) {
             DiaryStore diary(db, folder + QLatin1Char('/'));
             DiaryEntry created;
             // The document passed in is the one checkDiaryDocuments later compares each saved
             // file against.
             return diary.create(QStringLiteral("周记 'a'"), QString(), diaryDocument(),
                                 QDateTime(QDate(2025, 3, 5), QTime(8, 7, 9)), &created);
         },
         checkDiaryDocuments},
    };
    return operations;
}

// Returns a pointer into the static list, which stays valid for the life of the program, or
// nullptr when no operation has that name.
const Operation* find(const QString& name)
{
    for (const Operation& operation : all()) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

} // namespace CrashOperations
