#pragma once

class Database;

// Begins a write transaction and rolls it back on destruction unless commit() succeeded, so
// statements that belong together never leave the data half changed. It begins with BEGIN
// IMMEDIATE: our transactions read before they write, and a deferred one could then be refused
// half-way when another program wrote in between.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    // False, with the engine's text in Database::lastError(), when COMMIT fails; everything is
    // then rolled back and the connection is back to committing each statement on its own.
    bool commit();

private:
    void rollback();

    Database& m_db;
    bool m_active = false;
};
