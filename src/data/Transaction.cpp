#include "data/Transaction.h"

#include "data/Database.h"

Transaction::Transaction(Database& db) : m_db(db)
{
    m_active = m_db.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (m_db.execute(QStringLiteral("COMMIT"))) {
        m_active = false;
        return true;
    }
    // A refused COMMIT (a deferred constraint, a full disk) can leave the transaction open.
    rollback();
    return false;
}

void Transaction::rollback()
{
    m_active = false;
    // Some failures end the transaction inside the engine already; ROLLBACK then has nothing
    // to do and its complaint is of no interest.
    if (!m_db.inTransaction())
        return;
    // The statement that failed is what the user must hear about, not the rollback.
    const QString reason = m_db.lastError();
    m_db.execute(QStringLiteral("ROLLBACK"));
    m_db.setError(reason);
}
