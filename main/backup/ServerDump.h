#pragma once

#include "data/ServerAddress.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

/// A backup of a server's tables: pg_dump's custom format (-Fc) written to
/// the chosen file. The server itself keeps the clinic's data; restoring a
/// dump is pg_restore's work on the server, never the program's.
namespace ServerDump {

/// pg_dump on PATH, else the newest under /usr/lib/postgresql; empty when
/// it is not installed.
QString program();

/// pg_dump's arguments for \a server writing to \a file: everything but the
/// password, which goes in the environment (a command line is readable by
/// every user of the computer).
QStringList arguments(const ServerAddress &server, const QString &file);
/// The child's environment: this one with PGPASSWORD when there is one.
QProcessEnvironment environment(const ServerAddress &server);

/// Runs \a pg_dump for \a server into a temporary file beside
/// \a destination, renamed over it once whole: the destination is either
/// untouched or a complete dump. False, with \a error in the user's words
/// and nothing left, when it fails.
bool dump(const QString &pgDump, const ServerAddress &server, const QString &destination, QString *error);

} // namespace ServerDump
