#pragma once

#include <QString>

#include <optional>

/// A PostgreSQL server the clinic's seats share, from an address such as
/// "postgresql://user:password@host:5432/pelorin".
struct ServerAddress
{
    QString host = QStringLiteral("localhost");
    int port = 5432;
    QString database;
    QString user;
    QString password;

    /// Reads "postgresql://" or "postgres://" addresses; user, password and
    /// database may be percent-encoded. nullopt when it is not one.
    static std::optional<ServerAddress> parse(const QString &url);
    /// Host, port, database and user in the user's words; never the password.
    QString describe() const;
};

/// The server the program is pointed at: PELORIN_DATABASE_URL in the
/// environment, else `database=` in `[database]` of "Pelorin.conf" in the
/// data folder. nullopt with \a error empty: nothing configured, the
/// database files are used. nullopt with \a error set: configured but not
/// readable (never silently the files, which would split the clinic's list).
std::optional<ServerAddress> ConfiguredServer(QString *error);

/// The name of the setting file in the data folder.
QString ServerSettingsFileName();
