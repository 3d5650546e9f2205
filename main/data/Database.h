#pragma once

#include "data/ServerAddress.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

class QSqlError;
class QSqlQuery;

/// The program's connections to its two database files. Record sources of
/// all windows share one named connection per file; closeAll() drops them,
/// after which each file on disk is the whole database.
///
/// When a server is configured (ConfiguredServer) the two "files" are the
/// same tables on that PostgreSQL server instead, one connection each. The
/// choice is made when the first connection opens. Connections belong to
/// the thread that opened them: another thread gets its own.
namespace Database {

enum class File { Examinee, Theme };

QString path(File file);
QString fileName(File file); ///< "DBres.mdb" / "Theme.skn"

struct CheckOptions
{
    bool integrity = false; ///< run PRAGMA quick_check as well (restore)
    /// Open for writing, so SQLite can finish what a crash interrupted (roll
    /// its journal back); the file must be ours by its header first, and
    /// writable with its folder. Without it the file is opened read-only.
    bool recover = false;
};

/// Checks that \a path is one of our \a kind database files, not newer than
/// this program, with every table and field of its layout version. Nothing
/// is created; without \a options.recover nothing is written either. The
/// message names the file and the fault, in Persian.
bool check(const QString &path, File kind, QString *error, CheckOptions options = {});

/// Opens the connection to \a file if it is not open yet, after check().
/// With a server, the tables are made on it at first use and its layout is
/// checked instead; \a error then names the server, never its password.
/// An examinee file of an older layout is upgraded first (Migration).
/// The connection uses journal_mode DELETE and synchronous FULL, so every
/// stored change is durable once the statement returns.
bool open(File file, QString *error);

/// Opens the connection to \a file over the database at \a path, read-only:
/// nothing in or beside the file is ever written through it (tools that
/// only read, such as the export). Fails when a connection is already open.
bool openReadOnly(File file, const QString &path, QString *error);

/// The open connection (invalid when open() has not succeeded).
QSqlDatabase connection(File file);
QString connectionName(File file);

/// Whether the connections go to a shared server rather than the files:
/// the choice the open connections were made with, else what is
/// configured now.
bool isServer();
/// The configured server, when isServer().
std::optional<ServerAddress> server();
/// What messages name for \a file: its file name, or the server.
QString displayName(File file);
/// Opens the connection to the server again after it was lost (a server
/// restarted). False, with \a error, while it is still unreachable or in
/// file mode.
bool reconnect(File file, QString *error = nullptr);

/// On a server, \a sql prepared once on \a db's connection and kept for
/// the next use: a statement then costs the server one round trip instead
/// of three (prepare, run, free). Null in file mode, where callers prepare
/// their own, and when it cannot be prepared (\a failure says why). Bind
/// values by position before each exec().
QSqlQuery *preparedOnServer(const QSqlDatabase &db, const QString &sql, QSqlError *failure);

/// Closes every connection the program holds (this thread's).
void closeAll();

/// Counts closeAll() calls, so what was read through a connection is never
/// mistaken for what a later connection reads.
quint64 generation();

} // namespace Database
