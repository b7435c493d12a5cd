#pragma once

class Database;

// Begins a transaction and rolls it back on destruction unless commit() succeeded,
// so statements that belong together never leave the data half changed.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    Database& m_db;
    bool m_active = false;
};
