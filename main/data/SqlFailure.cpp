/*
 * Turns failures from SQLite, a PostgreSQL server and file operations into the program's own texts
 * for the user. A QSqlError is sorted by its native code first: a five-character code, or an empty
 * one while Database::isServer() holds, is read as a server condition, and anything else as a
 * SQLite number whose low byte is the primary code. File failures are recognised by comparing the
 * system's wording with the errno texts of Qt and DurableFile. Whatever matches nothing falls back
 * to a general text.
 */
#include "data/SqlFailure.h"

#include "common/DurableFile.h"
#include "data/DataTexts.h"
#include "data/Database.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QSqlError>

#include <cerrno>

#include <sqlite3.h>

namespace {

// SQLite's extended codes keep the primary code in their low byte, so SQLITE_IOERR_READ (266)
// masked with 0xff gives 10, SQLITE_IOERR; a native code that is not a number gives -1.
int primaryCode(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

// A PostgreSQL server's condition code (SQLSTATE, five characters). A
// connection that broke carries none.
QString serverFailureText(const QString &state)
{
    // Class 08 is a connection exception and 57P an operator intervention such as the server
    // shutting down; an empty state is a connection that broke.
    if (state.isEmpty() || state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
        return DataTexts::serverLost;
    if (state == QLatin1String("23505"))
        return DataTexts::duplicateKey;
    // Serialization failure, deadlock and lock-not-available are all told as locked, which
    // IsLockedFailure depends on.
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        return DataTexts::locked;
    if (state == QLatin1String("53100"))
        return DataTexts::diskFull;
    if (state == QLatin1String("25006"))
        return DataTexts::readOnlyFile;
    // 42501 is insufficient privilege and class 28 a refused login.
    if (state == QLatin1String("42501") || state.startsWith(QLatin1String("28")))
        return DataTexts::serverDenied;
    return DataTexts::storeFailed;
}

bool isServerFailure(const QSqlError &error)
{
    // SQLite's codes are numbers of at most four digits.
    const QString native = error.nativeErrorCode();
    // An empty code is the server's only while the program works on a server, because a broken
    // server connection carries no code.
    return native.size() == 5 || (native.isEmpty() && Database::isServer());
}

} // namespace

QString SqliteFailureText(int code)
{
    return SqliteFailureText(code, DataTexts::storeFailed);
}

QString SqliteFailureText(int code, const QString &otherwise)
{
    // Masking here too lets callers pass extended codes straight from SQLite's interface.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DataTexts::locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return DataTexts::readOnlyFile;
    case SQLITE_FULL:
        return DataTexts::diskFull;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return DataTexts::ioError;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DataTexts::damaged;
    default:
        break;
    }
    return otherwise;
}

QString SqlFailureText(const QSqlError &error)
{
    if (isServerFailure(error))
        return serverFailureText(error.nativeErrorCode());
    const int code = primaryCode(error);
    // A code that did not parse (-1) gets the general text.
    return code < 0 ? DataTexts::storeFailed : SqliteFailureText(code);
}

bool IsLockedFailure(const QSqlError &error)
{
    if (isServerFailure(error))
        return serverFailureText(error.nativeErrorCode()) == DataTexts::locked;
    const int code = primaryCode(error);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

QString FileFailureText(const QFileDevice &file)
{
    // An empty text means no failure; DeviceFailureText falls back to its general text on it.
    if (file.error() == QFileDevice::NoError)
        return QString();
    return SystemFailureText(file.errorString(), file.fileName());
}

QString SystemFailureText(const QString &said, const QString &path, bool reading)
{
    // Qt and DurableFile word a failed call as the system's own text for its
    // errno; that is the only trace of why it failed.
    const auto is
        = [&said](int code) { return said == qt_error_string(code) || said == DurableFile::systemErrorText(code); };
    // The path is made absolute and given native separators so the message names the whole place.
    const QString where = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (is(ENOSPC) || is(EDQUOT))
        return DataTexts::diskFull;
    if (is(EROFS))
        return DataTexts::fileReadOnly.arg(where);
    // A refused read is told as such only when reading is set; otherwise it is told as a read-only
    // file.
    if (is(EACCES) || is(EPERM))
        return (reading ? DataTexts::readDenied : DataTexts::fileReadOnly).arg(where);
    if (is(ENOENT) || is(ENOTDIR))
        return DataTexts::notFound.arg(where);
    if (is(EISDIR))
        return DataTexts::isFolder.arg(where);
    return DataTexts::ioError;
}
