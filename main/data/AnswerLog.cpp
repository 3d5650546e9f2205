/*
 * Stores and reads the per-examinee click log through Qt SQL, numbering each new row inside the
 * insert itself. FinalLatencies reads the whole log in one pass into blocks of 36 latencies, one
 * block per examinee code, found through a hash. On a local SQLite file it steps the native handle
 * directly. When no handle exists but the connection is open, it reads through the Qt driver
 * instead. The blocks are kept until the next read().
 */
#include "data/AnswerLog.h"

#include "data/DataTexts.h"
#include "data/Database.h"
#include "data/NativeSqlite.h"
#include "data/SqlFailure.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace AnswerLog {

namespace {

bool sqlFail(QString *error, const QSqlQuery &q)
{
    if (error)
        *error = SqlFailureText(q.lastError());
    return false;
}

bool sqliteFail(QString *error, sqlite3 *db)
{
    if (error)
        *error = SqliteFailureText(sqlite3_errcode(db), DataTexts::readFailed);
    return false;
}

// Items are numbered 1 to 36; item n sits at offset n-1 of each examinee's block in m_ms.
constexpr int kItems = 36;

bool prepare(sqlite3 *db, const char *sql, SqliteStatement *s, QString *error)
{
    // On failure the error text comes from SQLite's error code on the connection, with readFailed
    // as the fallback wording.
    return sqlite3_prepare_v2(db, sql, -1, &s->stmt, nullptr) == SQLITE_OK || sqliteFail(error, db);
}

// One row's item and latency into the examinee's block. Each column read
// takes the connection's lock: no more of them than needed (a null or
// foreign item reads as 0, which is no item).
void take(sqlite3_stmt *stmt, int itemColumn, qint64 *block)
{
    // A NULL or non-numeric Item reads as 0, which falls outside 1..36 and is skipped.
    const qint64 item = sqlite3_column_int64(stmt, itemColumn);
    if (item < 1 || item > kItems)
        return;
    const qint64 ms = sqlite3_column_int64(stmt, itemColumn + 1);
    // A latency of 0 is kept only when the column really holds an integer. A NULL LatencyMs, which
    // also reads as 0, becomes kNone. For example, an integer 0 stays 0, while NULL gives kNone.
    block[item - 1]
        = ms != 0 || sqlite3_column_type(stmt, itemColumn + 1) == SQLITE_INTEGER ? ms : FinalLatencies::kNone;
}

} // namespace

bool append(QSqlDatabase db, const QString &code, const Click &click, QString *error)
{
    // The next number is taken inside the insert, through the index on Code.
    const QString sql
        = QStringLiteral("INSERT INTO \"AnswerLog\" (\"Code\", \"Seq\", \"Item\", \"Choice\", \"LatencyMs\", \"At\") "
                         "SELECT ?, COALESCE(MAX(\"Seq\"), 0) + 1, CAST(? AS BIGINT), CAST(? AS BIGINT), "
                         "CAST(? AS BIGINT), ? FROM \"AnswerLog\" WHERE \"Code\" = ?");
    QSqlQuery own(db);
    // On a server the statement is kept and reused per connection. On a file, preparedOnServer
    // returns nullptr and a local query is prepared on each call.
    QSqlQuery *q = Database::preparedOnServer(db, sql, nullptr);
    if (!q) {
        own.prepare(sql);
        q = &own;
    }
    // The code is bound twice, for the inserted value and for the WHERE clause. All six values are
    // bound on every call because a kept statement still holds the previous caller's values.
    const QVariant values[]
        = { code, click.item, click.choice, click.latencyMs, click.at.toString(Qt::ISODateWithMs), code };
    for (int i = 0; i < 6; ++i)
        q->bindValue(i, values[i]);
    return q->exec() || sqlFail(error, *q);
}

bool remove(QSqlDatabase db, const QString &code, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM \"AnswerLog\" WHERE \"Code\" = ?"));
    q.addBindValue(code);
    return q.exec() || sqlFail(error, q);
}

QVector<Row> read(QSqlDatabase db, const QString &code, QString *error)
{
    QVector<Row> rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT \"Seq\", \"Item\", \"Choice\", \"LatencyMs\", \"At\" FROM \"AnswerLog\" "
                             "WHERE \"Code\" = ? ORDER BY \"Seq\""));
    q.addBindValue(code);
    // A failed query returns an empty list, the same as an examinee with no rows; only a set error
    // tells the two apart.
    if (!q.exec()) {
        sqlFail(error, q);
        return rows;
    }
    while (q.next()) {
        rows.append({ q.value(0).toInt(),
            { q.value(1).toInt(), q.value(2).toInt(), q.value(3).toLongLong(),
                QDateTime::fromString(q.value(4).toString(), Qt::ISODateWithMs) } });
    }
    return rows;
}

QVector<int> lastChoices(const QVector<Row> &rows)
{
    // Size 37 lets the item number index the vector directly. Later rows overwrite earlier ones,
    // so with rows in Seq order the last click wins. For example, item 5 clicked with choice 2 and
    // then 4 gives last[5] = 4.
    QVector<int> last(37, 0);
    for (const Row &r : rows) {
        if (r.click.item >= 1 && r.click.item <= 36)
            last[r.click.item] = r.click.choice;
    }
    return last;
}

bool FinalLatencies::read(QSqlDatabase db, QString *error)
{
    m_index.clear();
    m_ms.clear();
    sqlite3 *handle = NativeSqliteHandle(db);
    // No native SQLite handle on an open connection means a server connection, which is read
    // through the driver.
    if (!handle && db.isOpen())
        return readThroughDriver(db, error);
    if (!handle) {
        if (error)
            *error = QStringLiteral("the examinee file is not open");
        return false;
    }
    SqliteStatement exists;
    if (!prepare(handle, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'AnswerLog'", &exists, error))
        return false;
    const int found = sqlite3_step(exists.stmt);
    // No row means the file has no AnswerLog table: the result is empty and the read still
    // succeeds.
    if (found == SQLITE_DONE)
        return true;
    if (found != SQLITE_ROW)
        return sqliteFail(error, handle);

    // Stored order, no sort: a test's clicks are stored one after another,
    // so each examinee's rows come in rising Seq and the last row of an item
    // is the last one met. An examinee whose rows come otherwise (a file
    // pieced together by hand) is read again in Seq order below.
    SqliteStatement all;
    if (!prepare(handle, "SELECT \"Code\", \"Seq\", \"Item\", \"LatencyMs\" FROM \"AnswerLog\"", &all, error))
        return false;
    std::vector<qint64> lastSeq;
    QSet<int> unordered;
    QByteArray previous;
    int block = -1;
    int rc;
    // Comparing the raw code bytes with the previous row skips the hash lookup while consecutive
    // rows share a code. A code met again later still finds its earlier block through m_index.
    while ((rc = sqlite3_step(all.stmt)) == SQLITE_ROW) {
        const char *code = reinterpret_cast<const char *>(sqlite3_column_text(all.stmt, 0));
        // Rows with a NULL Code belong to no examinee and are skipped.
        if (!code)
            continue;
        const int bytes = sqlite3_column_bytes(all.stmt, 0);
        if (block < 0 || previous.size() != bytes || memcmp(previous.constData(), code, size_t(bytes)) != 0) {
            previous = QByteArray(code, bytes);
            const QString key = QString::fromUtf8(previous);
            const auto it = m_index.constFind(key);
            if (it != m_index.constEnd()) {
                block = it.value();
            } else {
                block = int(m_index.size());
                m_index.insert(key, block);
                m_ms.resize(m_ms.size() + kItems, kNone);
                // Starting at the minimum value means the first Seq of a new examinee is always
                // accepted as in order.
                lastSeq.push_back(std::numeric_limits<qint64>::min());
            }
        }
        const qint64 seq = sqlite3_column_int64(all.stmt, 1);
        // A Seq that is not greater than the examinee's previous one, a repeat included, marks the
        // block for a sorted reread.
        if (seq <= lastSeq[size_t(block)])
            unordered.insert(block);
        lastSeq[size_t(block)] = seq;
        // The block address is taken afresh for each row because resizing m_ms for a new examinee
        // can move the whole vector.
        take(all.stmt, 2, &m_ms[size_t(block) * kItems]);
    }
    if (rc != SQLITE_DONE)
        return sqliteFail(error, handle);
    if (unordered.isEmpty())
        return true;

    SqliteStatement one;
    if (!prepare(handle, "SELECT \"Item\", \"LatencyMs\" FROM \"AnswerLog\" WHERE \"Code\" = ? ORDER BY \"Seq\", rowid",
            &one, error))
        return false;
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it) {
        if (!unordered.contains(it.value()))
            continue;
        qint64 *ms = &m_ms[size_t(it.value()) * kItems];
        // The block is cleared back to kNone before rereading, so values from the stored-order
        // pass cannot survive. rowid breaks ties between equal Seq values.
        std::fill(ms, ms + kItems, kNone);
        const QByteArray code = it.key().toUtf8();
        sqlite3_reset(one.stmt);
        // The statement is reset before it is rebound. SQLITE_TRANSIENT makes SQLite copy the
        // text, because the buffer holding the code lives only for this iteration.
        sqlite3_bind_text(one.stmt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        while ((rc = sqlite3_step(one.stmt)) == SQLITE_ROW)
            take(one.stmt, 0, ms);
        if (rc != SQLITE_DONE)
            return sqliteFail(error, handle);
    }
    return true;
}

// A server's log, in Seq order per examinee, so the last row of an item
// is the last one met.
bool FinalLatencies::readThroughDriver(QSqlDatabase db, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Relies on read() having already cleared m_index and m_ms. ORDER BY Code makes each
    // examinee's rows contiguous, so a change of code always starts a new block.
    if (!q.exec(QStringLiteral("SELECT \"Code\", \"Item\", \"LatencyMs\" FROM \"AnswerLog\" "
                               "WHERE \"Code\" IS NOT NULL ORDER BY \"Code\", \"Seq\", rowid")))
        return sqlFail(error, q);
    QString previous;
    qint64 *block = nullptr;
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (!block || code != previous) {
            previous = code;
            m_index.insert(code, int(m_index.size()));
            m_ms.resize(m_ms.size() + kItems, kNone);
            // The pointer is taken after the resize, which may move m_ms. It stays valid until the
            // next new code.
            block = &m_ms[m_ms.size() - kItems];
        }
        const qint64 item = q.value(1).toLongLong();
        if (item < 1 || item > kItems)
            continue;
        const QVariant ms = q.value(2);
        block[item - 1] = ms.isNull() ? kNone : ms.toLongLong();
    }
    // A valid error after the loop means fetching rows failed partway through; the examinees read
    // so far stay in place.
    return !q.lastError().isValid() || sqlFail(error, q);
}

const qint64 *FinalLatencies::of(const QString &code) const
{
    const auto it = m_index.constFind(code);
    // The pointer points into m_ms and stays usable only until the next read(), which clears and
    // refills the vector.
    return it == m_index.constEnd() ? nullptr : &m_ms[size_t(it.value()) * kItems];
}

} // namespace AnswerLog
