/*
 * Finds a pg_dump program, builds its arguments and environment, and runs it to write a
 * custom-format dump of the configured server into a ".part" file beside the destination. Only
 * after pg_dump exits normally with code 0 is that file flushed to disk and renamed over the
 * destination, followed by a sync of the folder. On any failure the ".part" file is removed and a
 * user-facing message is returned.
 */
#include "backup/ServerDump.h"

#include "backup/BackupTexts.h"
#include "common/DurableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ServerDump {

QString program()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (!onPath.isEmpty())
        return onPath;
    QString newest;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    // QDir::Name lists the version folders in name order, and each later executable replaces the
    // earlier one, so the last match in that order is the one kept.
    for (const QString &v : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString candidate = versions.filePath(v + QStringLiteral("/bin/pg_dump"));
        if (QFileInfo(candidate).isExecutable())
            newest = candidate;
    }
    return newest;
}

QStringList arguments(const ServerAddress &server, const QString &file)
{
    return { QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--host"), server.host,
        QStringLiteral("--port"), QString::number(server.port), QStringLiteral("--username"), server.user,
        QStringLiteral("--file"), file, QStringLiteral("--dbname"), server.database };
}

QProcessEnvironment environment(const ServerAddress &server)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Any PGPASSWORD inherited from the caller's environment is dropped first, so only the
    // configured password, or none when it is empty, reaches pg_dump.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (!server.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), server.password);
    return env;
}

bool dump(const QString &pgDump, const ServerAddress &server, const QString &destination, QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (pgDump.isEmpty())
        return fail(BackupTexts::noPgDump);
    const QString temp = destination + QStringLiteral(".part");
    // Clears a ".part" file left behind by an earlier failed run before pg_dump writes a new one.
    QFile::remove(temp);
    QProcess p;
    p.setProcessEnvironment(environment(server));
    // Output and errors are merged into a single channel that is never read; only the exit status
    // and exit code decide success.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(pgDump, arguments(server, temp));
    // A start failure short-circuits the expression; waitForFinished(-1) waits with no time limit.
    const bool ran = p.waitForStarted() && p.waitForFinished(-1);
    if (!ran || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(temp);
        return fail(BackupTexts::dumpFailed.arg(server.describe()));
    }
    // The system's words stay out of the message: the file names the fault.
    QString systemText;
    if (!DurableFile::flushPathToDisk(temp, &systemText)
        || !DurableFile::renameIntoPlace(temp, destination, &systemText)) {
        QFile::remove(temp);
        return fail(BackupTexts::dumpNotWritten.arg(QDir::toNativeSeparators(destination)));
    }
    // Syncing the folder makes the rename itself durable, not just the file's contents.
    DurableFile::syncFolder(QFileInfo(destination).absolutePath());
    return true;
}

} // namespace ServerDump
