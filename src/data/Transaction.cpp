#include "data/Transaction.h"

#include "data/Database.h"

Transaction::Transaction(Database& db) : m_db(db)
{
    m_active = m_db.connection().transaction();
}

Transaction::~Transaction()
{
    if (m_active)
        m_db.connection().rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    return m_db.connection().commit();
}
