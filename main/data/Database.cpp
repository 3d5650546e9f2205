#include "data/Database.h"

#include "data/AppPaths.h"
#include "data/DataTexts.h"
#include "data/Migration.h"
#include "data/Schema.h"
#include "data/ServerSchema.h"
#include "data/SqlFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QtEndian>

#include <atomic>

namespace Database {

namespace {

QString describe(const QString &path, const QString &message)
{
    return QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), message);
}

bool fail(QString *error, const QString &path, const QString &message)
{
    if (error)
        *error = describe(path, message);
    return false;
}

bool failSql(QString *error, const QString &path, const QSqlError &sqlError)
{
    return fail(error, path, SqlFailureText(sqlError));
}

// -1 signals failure to the callers, with the query's error copied into sqlError.
int pragmaInt(QSqlDatabase &db, const char *pragma, QSqlError *sqlError)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma))) && q.next())
        return q.value(0).toInt();
    *sqlError = q.lastError();
    return -1;
}

int expectedApplicationId(File kind)
{
    return kind == File::Examinee ? Schema::kExamineeApplicationId : Schema::kThemeApplicationId;
}

// Runs in order: application id, schema version, optional quick_check, then the tables and fields
// expected at the file's own version.
bool checkOpen(QSqlDatabase &db, const QString &path, File kind, QString *error, CheckOptions options)
{
    QSqlError sqlError;
    const int appId = pragmaInt(db, "application_id", &sqlError);
    if (appId < 0)
        return failSql(error, path, sqlError);
    if (appId != expectedApplicationId(kind))
        return fail(error, path, kind == File::Examinee ? DataTexts::notExaminees : DataTexts::notClinic);
    const int version = pragmaInt(db, "user_version", &sqlError);
    if (version < 0)
        return failSql(error, path, sqlError);
    const int current = kind == File::Examinee ? Schema::kSchemaVersion : Schema::kThemeSchemaVersion;
    if (version > current)
        return fail(error, path, DataTexts::newer.arg(version).arg(current));
    if (options.integrity) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
            return failSql(error, path, q.lastError());
        // quick_check returns the single row "ok" when it finds no problem; otherwise the first
        // reported problem goes into the message.
        if (q.value(0).toString() != QLatin1String("ok"))
            return fail(error, path, DataTexts::damagedDetail.arg(q.value(0).toString()));
    }
    const QVector<Schema::Table> tables = kind == File::Examinee ? Schema::examineeTables() : Schema::themeTables();
    // An older file is checked against its own layout; open() upgrades it.
    for (const Schema::Table &t : tables) {
        if (t.since > version)
            continue;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        q.addBindValue(t.name);
        if (!q.exec())
            return failSql(error, path, q.lastError());
        QStringList present;
        while (q.next())
            present << q.value(0).toString();
        if (present.isEmpty())
            return fail(error, path, DataTexts::noTable.arg(t.name));
        for (const QString &f : t.fieldsAt(version)) {
            // The field comparison ignores case, as SQLite does for column names.
            if (!present.contains(f, Qt::CaseInsensitive))
                return fail(error, path, DataTexts::noField.arg(t.name, f));
        }
    }
    return true;
}

// Whether the file is one of ours by its first page alone, before SQLite
// opens it: the header text and the application id at offset 68.
bool checkHeader(const QString &path, File kind, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(
            error, path, file.error() == QFileDevice::PermissionsError ? DataTexts::readOnlyFile : DataTexts::ioError);
    const QByteArray head = file.read(100);
    // The 16-byte SQLite magic includes its trailing NUL. Anything shorter that still starts with
    // the magic is rejected as damaged on the next line.
    if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return fail(error, path, DataTexts::notADatabase);
    if (head.size() < 100)
        return fail(error, path, DataTexts::damaged);
    // The SQLite file header stores the application id as a big-endian 32-bit value at byte 68.
    if (qFromBigEndian<qint32>(head.constData() + 68) != expectedApplicationId(kind))
        return fail(error, path, kind == File::Examinee ? DataTexts::notExaminees : DataTexts::notClinic);
    return true;
}

// A store needs the file and its folder (for the rollback journal) writable.
bool checkWritable(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.isWritable())
        return fail(error, path, DataTexts::readOnlyFile);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isWritable())
        return fail(error, path, DataTexts::readOnlyFolder.arg(folder.absoluteFilePath()));
    return true;
}

// The settings panel edits the profile's one row in place: a file without
// it gains it, after a copy of the file as it was is kept in Back.
bool ensureThemeRow(QSqlDatabase &db, const QString &path, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Theme\")")) || !q.next())
        return failSql(error, path, q.lastError());
    const bool present = q.value(0).toBool();
    // Finishing the read leaves no active statement on the connection while the file is copied and
    // a row is added.
    q.finish();
    if (present)
        return true;
    QString message;
    if (!Migration::keepSafetyCopy(
            path, QStringLiteral("Theme before profile row"), QStringLiteral(".sknB"), nullptr, &message)
        || !Schema::addThemeRow(db, &message))
        return fail(error, path, message);
    return true;
}

bool isMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // With no application object yet, the caller counts as the main thread and gets the plain
    // connection names.
    return !app || QThread::currentThread() == app->thread();
}

// The backend, chosen when the first connection opens and kept until
// closeAll() on the main thread.
struct Backend
{
    bool chosen = false;
    std::optional<ServerAddress> server;
    QString error; ///< a configured server address that cannot be read
};
QMutex g_backendLock;
Backend g_backend;

// Only the first call reads the configuration, under the lock. Every caller gets a copy, and an
// unreadable address is kept as an error rather than falling back to files.
Backend backend()
{
    QMutexLocker lock(&g_backendLock);
    if (!g_backend.chosen) {
        g_backend.server = ConfiguredServer(&g_backend.error);
        g_backend.chosen = true;
    }
    return g_backend;
}

// This thread's kept statements per connection name. Never destroyed at
// the program's end, when the connections may already be gone.
using Statements = QHash<QString, QSqlQuery *>;
QHash<QString, Statements> &keptStatements()
{
    static thread_local auto *kept = new QHash<QString, Statements>;
    return *kept;
}

void dropKeptStatements(const QString &connection)
{
    // take() removes the entry first, so deleted queries can never be handed out again.
    const Statements statements = keptStatements().take(connection);
    qDeleteAll(statements);
}

bool openServer(File file, const ServerAddress &address, QString *error)
{
    const auto refuse = [&](const QString &message) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(address.describe(), message);
        return false;
    };
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return refuse(DataTexts::noServerDriver);
    const QString name = connectionName(file);
    // An existing connection of this name is reused and given the current address again.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(address.database);
    db.setUserName(address.user);
    db.setPassword(address.password);
    // A server that does not answer is said so within seconds, not after
    // the system's own minutes-long wait.
    db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=Pelorin"));
    if (!db.open())
        return refuse(DataTexts::serverUnreachable);
    QString message;
    // Creates or checks the server's tables and norms from norms.csv in the content folder. On
    // failure the connection is closed, so the next open() tries again from the start.
    if (!ServerSchema::ensure(db, QDir(AppPaths::contentDir()).filePath(QStringLiteral("norms.csv")), &message)) {
        db.close();
        return refuse(message);
    }
    return true;
}

} // namespace

bool isServer()
{
    return backend().server.has_value();
}

std::optional<ServerAddress> server()
{
    return backend().server;
}

QString displayName(File file)
{
    const std::optional<ServerAddress> s = server();
    return s ? s->describe() : fileName(file);
}

bool reconnect(File file, QString *error)
{
    QSqlDatabase db = connection(file);
    // Only server connections are reconnected; for files, or when no connection exists, the answer
    // is notOpen.
    if (!isServer() || !db.isValid()) {
        if (error)
            *error = DataTexts::notOpen;
        return false;
    }
    dropKeptStatements(db.connectionName()); // they died with the old connection
    db.close();
    if (db.open())
        return true;
    if (error)
        *error = DataTexts::serverLost;
    return false;
}

QSqlQuery *preparedOnServer(const QSqlDatabase &db, const QString &sql, QSqlError *failure)
{
    if (!isServer())
        return nullptr;
    // The cache is keyed by connection name and then by SQL text. The same text always returns the
    // same query object, whose old bindings remain until the caller rebinds them.
    Statements &statements = keptStatements()[db.connectionName()];
    if (QSqlQuery *kept = statements.value(sql))
        return kept;
    auto *q = new QSqlQuery(db);
    if (!q->prepare(sql)) {
        if (failure)
            *failure = q->lastError();
        delete q;
        return nullptr;
    }
    statements.insert(sql, q);
    return q;
}

QString fileName(File file)
{
    return file == File::Examinee ? QStringLiteral("DBres.mdb") : QStringLiteral("Theme.skn");
}

QString path(File file)
{
    return file == File::Examinee ? AppPaths::examineeDatabase() : AppPaths::themeDatabase();
}

QString connectionName(File file)
{
    const QString name = file == File::Examinee ? QStringLiteral("pelorin-examinee") : QStringLiteral("pelorin-theme");
    if (isMainThread())
        return name;
    // Qt lets a connection be used only by the thread that created it, so every other thread gets
    // its own name, built from its thread id.
    return name + QStringLiteral("-thread-%1").arg(quintptr(QThread::currentThreadId()));
}

bool check(const QString &path, File kind, QString *error, CheckOptions options)
{
    if (!QFileInfo::exists(path))
        return fail(error, path, DataTexts::notFound.arg(QFileInfo(path).absoluteFilePath()));
    if (!checkHeader(path, kind, error))
        return false;
    if (options.recover && !checkWritable(path, error))
        return false;

    // A unique name keeps the check connection from colliding with the program's own open
    // connections.
    const QString name = QStringLiteral("check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Opened for writing, SQLite rolls back the journal a crash left
        // behind, and the file is whole again; read-only it would only see
        // the half-written pages.
        db.setConnectOptions(options.recover ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000")
                                             : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open())
            ok = failSql(error, path, db.lastError());
        else
            ok = checkOpen(db, path, kind, error, options);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool open(File file, QString *error)
{
    const QString name = connectionName(file);
    // A connection that is already open is returned as it is, with no new check.
    if (QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen())
        return true;
    const Backend chosen = backend();
    // An unreadable server address stops here, without falling back to the local files.
    if (!chosen.error.isEmpty()) {
        if (error)
            *error = chosen.error;
        return false;
    }
    if (chosen.server)
        return openServer(file, *chosen.server, error);
    const QString p = path(file);
    CheckOptions options;
    options.recover = true;
    if (!check(p, file, error, options))
        return false;
    const Migration::Outcome upgraded
        = file == File::Examinee ? Migration::upgradeExaminee(p, error) : Migration::upgradeTheme(p, error);
    switch (upgraded) {
    case Migration::Outcome::Current:
        break;
    case Migration::Outcome::Upgraded:
        // An upgraded file is checked again so its new version's tables and fields are verified
        // before use.
        if (!check(p, file, error))
            return false;
        break;
    case Migration::Outcome::Failed:
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(p);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return failSql(error, p, db.lastError());
    QSqlQuery q(db);
    QSqlError sqlError;
    if (!q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) || !q.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        sqlError = q.lastError();
    q.finish();
    if (sqlError.isValid()) {
        db.close();
        return failSql(error, p, sqlError);
    }
    if (file == File::Theme && !ensureThemeRow(db, p, error)) {
        db.close();
        return false;
    }
    return true;
}

bool openReadOnly(File file, const QString &path, QString *error)
{
    const QString name = connectionName(file);
    if (QSqlDatabase::contains(name))
        return fail(error, path, DataTexts::alreadyOpen);
    if (!check(path, file, error))
        return false;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return failSql(error, path, db.lastError());
    return true;
}

QSqlDatabase connection(File file)
{
    return QSqlDatabase::database(connectionName(file), false);
}

namespace {
std::atomic<quint64> g_generation = 0;
}

quint64 generation()
{
    return g_generation;
}

void closeAll()
{
    // The counter rises before the connections close, so code holding an earlier value of
    // generation() can tell they were closed since.
    ++g_generation;
    // Only the main thread forgets the backend choice; the next backend() call reads the
    // configuration again.
    if (isMainThread()) {
        QMutexLocker lock(&g_backendLock);
        g_backend = Backend();
    }
    for (File f : { File::Examinee, File::Theme }) {
        const QString name = connectionName(f);
        // Kept statements are deleted before their connection is removed, since they belong to it.
        dropKeptStatements(name);
        if (!QSqlDatabase::contains(name))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

} // namespace Database
