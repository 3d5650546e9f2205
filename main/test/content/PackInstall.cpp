/*
 * Installs a content pack into a data folder, or goes back to the bundled content. `install` and
 * `useBundled` refuse first: while on a server, when the database file is missing, and, for
 * `install`, when the pack has errors. `install` then keeps the archive and its unpacked files
 * under packs/<fingerprint>. Both then call `loadNorms`, which reads the norms CSV, picks a free
 * name in Back and passes both to `replaceNorms`. `replaceNorms` opens its own SQLite connection,
 * takes the safety copy, then swaps the PPP rows in one transaction. Last, the packs/active file
 * records the pack in use (or is removed), and `activePackDir` reads it back.
 */
#include "test/content/PackInstall.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "data/SqlFailure.h"
#include "test/content/ContentFailure.h"
#include "test/content/ContentPackTexts.h"
#include "test/content/ContentTexts.h"
#include "test/content/PackCheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

namespace T = ContentPackTexts;

// Paths in messages are shown with the platform's own separators.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString packsDir(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("packs"));
}
// Holds the fingerprint of the pack in use; `install` writes it and `useBundled` removes it.
QString activeFile(const QString &dataDir)
{
    return QDir(packsDir(dataDir)).filePath(QStringLiteral("active"));
}

// Returns false so callers can write `return fail(...)`; a null `error` just drops the message.
bool fail(QString *error, const QString &what)
{
    if (error)
        *error = what;
    return false;
}

// A dated name in Back that no earlier copy has.
QString safetyCopyPath(const QString &dataDir)
{
    const QDir back(QDir(dataDir).filePath(QStringLiteral("Back")));
    const QString stem = QStringLiteral("DBres before content %1")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    QString path = back.filePath(stem + QStringLiteral(".mdb"));
    // When a copy made in the same second already exists, numbers from 2 are appended, e.g.
    // "<stem> (2).mdb", then "(3)", until a name is free.
    for (int n = 2; QFile::exists(path); ++n)
        path = back.filePath(QStringLiteral("%1 (%2).mdb").arg(stem).arg(n));
    return path;
}

// The safety copy is taken by SQLite itself (VACUUM INTO) inside the
// connection, so it is a whole, consistent file; then PPP is replaced in
// one transaction.
bool replaceNorms(
    const QString &database, const QVector<Schema::NormsRow> &norms, const QString &copyPath, QString *error)
{
    // A connection name of its own, so it cannot clash with the program's other connections. It is
    // removed only after `db` and `q` leave the inner block, because Qt wants no live handles on a
    // connection it removes.
    const QString name = QStringLiteral("pack-install-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(database);
        QSqlQuery q(db);
        const Schema::Table ppp = Schema::ppp();
        QStringList marks;
        QStringList columns;
        // Column list and placeholders follow the schema's field order. The values bound later
        // (code, then the iq values, then the percentile values) must come in that same order.
        for (const QString &field : ppp.fields) {
            marks.append(QStringLiteral("?"));
            columns.append(Schema::quoted(field));
        }
        auto sqlFail = [&](const QSqlError &e) {
            return fail(error, T::normsNotStored.arg(native(database), SqlFailureText(e)));
        };
        // Open, safety copy, then transaction. Any failure here returns before PPP is touched. The
        // copy is taken before the transaction starts, since SQLite does not run VACUUM inside a
        // transaction.
        if (!db.open())
            ok = sqlFail(db.lastError());
        else if (!q.prepare(QStringLiteral("VACUUM INTO ?")) || (q.addBindValue(copyPath), !q.exec()))
            ok = fail(error, T::safetyCopyFailed.arg(native(copyPath), SqlFailureText(q.lastError())));
        else if (!db.transaction())
            ok = sqlFail(db.lastError());
        else {
            // All old rows go first. On failure the message is recorded now and `ok` stays false,
            // so the prepare and inserts below are skipped.
            ok = q.exec(QStringLiteral("DELETE FROM PPP"));
            if (!ok)
                sqlFail(q.lastError());
            ok = ok
                && q.prepare(QStringLiteral("INSERT INTO PPP (%1) VALUES (%2)")
                                 .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
            // One value per column is bound for each row, trimmed. With no rows, PPP is left empty
            // once committed.
            for (int i = 0; ok && i < norms.size(); ++i) {
                for (const QString &v : QStringList { norms[i].code } + norms[i].iq + norms[i].percentile)
                    q.addBindValue(v.trimmed());
                ok = q.exec();
            }
            // Records the query's error only if nothing was recorded yet, so a message from the
            // DELETE is not overwritten.
            if (!ok && error && error->isEmpty())
                sqlFail(q.lastError());
            if (ok && !db.commit())
                ok = sqlFail(db.lastError());
            // Any failure after the transaction began rolls PPP back to its old rows; the safety
            // copy stays in Back.
            if (!ok)
                db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The database file that `replaceNorms` opens with the SQLite driver.
QString database(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("DBres.mdb"));
}

// The norms of \a normsPath into PPP, the database copied into Back first.
bool loadNorms(const QString &normsPath, const QString &dataDir, QString *copy, QString *error)
{
    // The reader's own words are for the build tool; the clinic is told
    // why the file cannot be read, or only that it cannot.
    QFile file(normsPath);
    // The file is opened here only to learn why it cannot be read; the rows themselves are read
    // again from the path by `Schema::readNormsCsv`.
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, ContentFileFailure(file, true));
    QVector<Schema::NormsRow> norms;
    if (!Schema::readNormsCsv(normsPath, &norms, nullptr))
        return fail(error, T::normsUnreadable.arg(native(normsPath)));
    *copy = safetyCopyPath(dataDir);
    // `*copy` is set before the replace, so the caller gets the copy's name even when the replace
    // fails.
    return replaceNorms(database(dataDir), norms, *copy, error);
}

} // namespace

namespace PackInstall {

// All refusals come before anything is written, so a refused pack leaves the data folder as it
// was. Warnings from `PackCheck` do not stop it.
bool install(const ContentPack &pack, const QString &dataDir, Result *result, QString *error)
{
    if (error)
        error->clear();
    if (Database::isServer())
        return fail(error, ContentTexts::packOnServer);
    const QVector<PackFault> faults = PackCheck::check(pack);
    if (PackCheck::hasErrors(faults))
        return fail(error, PackCheck::describe(faults).join(QLatin1Char('\n')));
    if (!QFile::exists(database(dataDir)))
        return fail(error, T::noDatabase.arg(native(database(dataDir))));

    // The fingerprint names both the unpacked folder and the archive kept beside it in packs.
    const QString print = pack.shortFingerprint();
    const QDir packs(packsDir(dataDir));
    const QString unpacked = packs.filePath(print);
    // Back is made here because the safety copy is written into it.
    for (const QString &folder : { unpacked, QDir(dataDir).filePath(QStringLiteral("Back")) }) {
        if (!QDir().mkpath(folder))
            return fail(error, T::folderNotMade.arg(native(folder)));
    }
    QString why;
    // Both steps share `why`; the first one that fails stops the install with its message.
    if (!pack.saveArchive(packs.filePath(print + QLatin1String(ContentPack::Suffix)), &why)
        || !pack.extractTo(unpacked, &why))
        return fail(error, why);

    // The manifest's "norms" entry is a path relative to the unpacked folder.
    const QString normsPath = QDir(unpacked).filePath(pack.manifest().value(QStringLiteral("norms")).toString());
    QString copy;
    // Norms are replaced before the active file is written. If this fails, the pack's files stay
    // in packs but the earlier pack remains the one in use.
    if (!loadNorms(normsPath, dataDir, &copy, error))
        return false;

    QSaveFile active(activeFile(dataDir));
    // `QSaveFile` writes to a temporary file and only replaces the old active file on `commit`.
    // The newline is dropped again by the trim in `activePackDir`.
    if (!active.open(QIODevice::WriteOnly) || active.write(print.toLatin1() + '\n') < 0 || !active.commit())
        return fail(error, ContentFileFailure(active, false));
    if (result)
        *result = { unpacked, copy };
    return true;
}

bool useBundled(const QString &bundledDir, const QString &dataDir, Result *result, QString *error)
{
    if (error)
        error->clear();
    if (Database::isServer())
        return fail(error, ContentTexts::packOnServer);
    if (!QFile::exists(database(dataDir)))
        return fail(error, T::noDatabase.arg(native(database(dataDir))));
    QString copy;
    const QString back = QDir(dataDir).filePath(QStringLiteral("Back"));
    if (!QDir().mkpath(back))
        return fail(error, T::folderNotMade.arg(native(back)));
    if (!loadNorms(QDir(bundledDir).filePath(QStringLiteral("norms.csv")), dataDir, &copy, error))
        return false;
    QFile active(activeFile(dataDir));
    // A missing active file already means the bundled set is in use, so only an existing one has
    // to be removed.
    if (active.exists() && !active.remove())
        return fail(error, ContentFileFailure(active, false));
    if (result)
        *result = { bundledDir, copy };
    return true;
}

// Empty when there is no active file, the file is empty, it holds a '/', or the named folder is
// gone. Empty stands for the bundled set.
QString activePackDir(const QString &dataDir)
{
    QFile f(activeFile(dataDir));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString print = QString::fromLatin1(f.readAll()).trimmed();
    const QString dir = QDir(packsDir(dataDir)).filePath(print);
    return print.isEmpty() || print.contains(QLatin1Char('/')) || !QDir(dir).exists() ? QString() : dir;
}

} // namespace PackInstall
