#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The account books and who may see them: the books a user owns and sees, each user's current
// book, adding and changing books with their grants, deleting a book with its records and moving
// all records of one book into another. Names and user names are always bound, never spliced.
class BookStore
{
public:
    struct Book
    {
        qint64 id = 0;
        QString name;
        QString permissions; // quanxian as stored
        QString field1;
    };

    explicit BookStore(Database& db);

    // "[owner][grant]...": the owner first, then the grants in their order, each user listed once.
    static QString permissionString(const QString& owner, const QStringList& grants);
    // The users a permission string grants the book to: the entries after the owner's, each user
    // name taken whole between its brackets, blanks inside included.
    static QStringList grants(const QString& permissions);

    // The books whose permission string begins with the user's entry, in table order.
    std::vector<Book> ownedBooks(const QString& userName) const;
    // Why a write to a book's row failed when the row is gone.
    static QString bookGone();

    // True when a book other than exceptId has the name, letter case ignored.
    bool nameExists(const QString& name, qint64 exceptId = 0) const;

    // Adds a book owned by owner and granted to grants; its id, 0 when the database refused.
    qint64 addBook(const QString& name, const QString& owner, const QStringList& grants);
    // Renames the book and grants it anew, the owner first.
    bool updateBook(qint64 id, const QString& name, const QString& owner, const QStringList& grants);

    // Every user but this one as "display name|user name", in table order.
    struct OtherUser
    {
        QString userName;
        QString caption;
    };
    std::vector<OtherUser> otherUsers(const QString& userName) const;

    bool hasRecords(qint64 bookId) const;
    // Deletes the book and its records, all or nothing. Its lookup lists and budget lines stay.
    bool deleteBook(qint64 bookId);
    // Moves every record of the source book to the target, copies the source's lookup lists to
    // the target and removes every repeated list entry (of any book), all or nothing. The source
    // keeps its lists; budget lines stay where they are.
    enum class TransferResult
    {
        Done,
        BookMissing,
        Failed
    };
    TransferResult transferRecords(qint64 sourceId, qint64 targetId);

private:
    Database& m_db;
};
