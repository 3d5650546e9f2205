#include "data/Transaction.h"

#include "data/SqlFailure.h"

#include <QSqlError>

namespace {

thread_local int t_open[2] = { 0, 0 };

int &openCount(Database::File file)
{
    return t_open[file == Database::File::Examinee ? 0 : 1];
}

} // namespace

bool Transaction::isOpenOn(Database::File file)
{
    return openCount(file) > 0;
}

Transaction::Transaction(Database::File file)
    : m_file(file)
{
    QSqlDatabase db = Database::connection(m_file);
    const bool server = Database::isServer();
    m_active = (!server || db.isOpen()) && db.transaction();
    // A server that went away and came back: the old connection is dead,
    // the first statement on a new one starts afresh.
    if (!m_active && server && !isOpenOn(m_file) && Database::reconnect(m_file))
        m_active = db.transaction();
    if (!m_active)
        m_error = SqlFailureText(db.lastError());
    else
        ++openCount(m_file);
}

Transaction::~Transaction()
{
    if (m_active) {
        --openCount(m_file);
        QSqlDatabase db = Database::connection(m_file);
        db.rollback();
    }
}

bool Transaction::commit(QString *error)
{
    if (!m_active) {
        if (error)
            *error = m_error;
        return false;
    }
    QSqlDatabase db = Database::connection(m_file);
    if (!db.commit()) {
        m_error = SqlFailureText(db.lastError());
        if (error)
            *error = m_error;
        return false; // the destructor rolls back
    }
    m_active = false;
    --openCount(m_file);
    return true;
}
