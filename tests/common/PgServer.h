#pragma once

// A PostgreSQL server of its own for a test: Debian's initdb into a
// temporary folder, pg_ctl start on a free port of 127.0.0.1 with its socket
// in that folder. As root the server runs as the unprivileged "postgres"
// user (it refuses to run as root). Stopped and removed with the fixture,
// also when a test fails.

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <pwd.h>
#include <unistd.h>

struct PgServer
{
    QTemporaryDir dir;
    QString bin;
    int port = 0;
    bool running = false;
    /// Tests run without waiting for the disk (a crash of the test server
    /// loses nothing anyone needs); benchmarks measure a server as a clinic runs it.
    bool durable = false;

    explicit PgServer(bool durableCommits = false)
        : durable(durableCommits)
    {
        // The newest installed version's programs; pg_ctl is not on PATH.
        const QStringList versions
            = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &v : versions) {
            const QString candidate = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
            if (QFileInfo(candidate + QStringLiteral("/initdb")).isExecutable())
                bin = candidate;
        }
        if (bin.isEmpty())
            qFatal("fixture: no PostgreSQL under /usr/lib/postgresql (install the postgresql package)");
        if (geteuid() == 0) {
            const passwd *pw = getpwnam("postgres");
            if (!pw || chown(QFile::encodeName(dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
                qFatal("fixture: cannot hand %s to the postgres user", qPrintable(dir.path()));
        }
        // Over TCP, as the seats connect, the password is asked for.
        QFile pw(dir.filePath(QStringLiteral("pw")));
        if (!pw.open(QIODevice::WriteOnly) || pw.write(password().toUtf8()) < 0)
            qFatal("fixture: cannot write the password file");
        pw.close();
        pw.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadOther);
        if (!run(QStringLiteral("initdb"),
                { QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), user(), QStringLiteral("--pwfile"),
                    pw.fileName(), QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                    QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                    QStringLiteral("--no-sync") }))
            qFatal("fixture: initdb failed");
        port = freePort();
        if (!start())
            qFatal("fixture: the server did not start");
    }
    ~PgServer()
    {
        for (const QString &name : QSqlDatabase::connectionNames()) {
            if (name.startsWith(QStringLiteral("pgserver-%1-").arg(port)))
                QSqlDatabase::removeDatabase(name);
        }
        if (running)
            stop();
    }
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    QString dataDir() const { return dir.filePath(QStringLiteral("data")); }
    static QString user() { return QStringLiteral("pelorin"); }
    static QString password() { return QStringLiteral("Seat-Pass 7"); }

    /// The address of \a database for PELORIN_DATABASE_URL.
    QString url(const QString &database = QStringLiteral("postgres")) const
    {
        return QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/%4")
            .arg(user(), QString::fromLatin1(QUrl::toPercentEncoding(password())))
            .arg(port)
            .arg(database);
    }

    /// A new empty database on the server; its address.
    QString freshDatabase()
    {
        const QString name = QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        return url(name);
    }

    /// Runs \a sql on \a database through a connection of the fixture's own.
    bool exec(const QString &sql, const QString &database = QStringLiteral("postgres"))
    {
        const QString name = QStringLiteral("pgserver-%1-%2").arg(port).arg(database);
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port);
        db.setDatabaseName(database);
        db.setUserName(user());
        db.setPassword(password());
        if (!db.isOpen() && !db.open())
            qFatal("fixture: %s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        if (q.exec(sql))
            return true;
        qWarning("fixture: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }

    bool start()
    {
        QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c max_connections=40")
                              .arg(port)
                              .arg(dir.path());
        if (!durable)
            options += QStringLiteral(" -c fsync=off -c full_page_writes=off -c shared_buffers=16MB");
        running = run(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), dir.filePath(QStringLiteral("server.log")),
                QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options,
                QStringLiteral("start") });
        return running;
    }

    /// Stops the server as a shutdown would: the connections to it end.
    bool stop()
    {
        // The fixture's own connections would not notice either.
        for (const QString &name : QSqlDatabase::connectionNames()) {
            if (name.startsWith(QStringLiteral("pgserver-%1-").arg(port)))
                QSqlDatabase::database(name, false).close();
        }
        running = !run(QStringLiteral("pg_ctl"),
            { QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                QStringLiteral("stop") });
        return !running;
    }

private:
    bool run(const QString &program, const QStringList &arguments)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        const QString path = bin + QLatin1Char('/') + program;
        if (geteuid() == 0)
            p.start(QStringLiteral("runuser"),
                QStringList { QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), path }
                    + arguments);
        else
            p.start(path, arguments);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning("fixture: %s: %s", qPrintable(program), p.readAll().constData());
            return false;
        }
        return true;
    }

    static int freePort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            qFatal("fixture: no free port");
        return probe.serverPort();
    }
};
