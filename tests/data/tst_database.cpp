/*
 * Checks how the database layer opens, creates, repairs and refuses the program's SQLite files,
 * and how file and system failures become Persian text. Each test builds a ProgramFolder, then
 * works on its files through Database, Schema and AppPaths. Many also open a second raw
 * QSqlDatabase connection through runSql or contentsOf, to damage a file or read it back.
 * contentsOf turns a file into comparable lines, so a test can show that an open only added
 * indexes, and fileDigest values are compared to show a file was left unchanged or copied into the
 * backup folder. The last three tests are table-driven checks of FileFailureText,
 * SystemFailureText and LenientNumber.
 */
#include "ProgramFolder.h"
#include "common/DurableFile.h"
#include "common/LeadingNumber.h"
#include "data/DataTexts.h"
#include "data/SqlFailure.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QUuid>

#include <cerrno>

namespace {

// Everything of a file but its indexes: the schema entries, the version
// pragmas and every row of every table.
QStringList contentsOf(const QString &path, QStringList *indexes)
{
    QStringList out;
    // A fresh UUID name keeps this connection apart from any other connection open on the same
    // file.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Opened read-only so reading the contents cannot change the file being compared. If the
        // open fails, the result is empty and indexes is left as it was.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return {};
        QSqlQuery q(db);
        // Index entries are collected apart, so two files that differ only in their indexes give
        // equal lists.
        indexes->clear();
        QStringList tables;
        // Sorted by name so the same schema always gives the same order. Each entry is
        // type|name|tbl_name|sql, which lets callers filter index entries by "|name|table|".
        q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"));
        while (q.next()) {
            const QString entry = QStringList { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString() }
                                      .join(QLatin1Char('|'));
            if (q.value(0).toString() == QLatin1String("index"))
                *indexes << entry;
            else
                out << entry;
            if (q.value(0).toString() == QLatin1String("table"))
                tables << q.value(1).toString();
        }
        // Schema version, application id and journal mode count as content too; journal_mode reads
        // as, for example, "journal_mode=delete".
        for (const char *pragma : { "user_version", "application_id", "journal_mode" }) {
            q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(pragma)));
            q.next();
            out << QLatin1String(pragma) + QLatin1Char('=') + q.value(0).toString();
        }
        for (const QString &t : tables) {
            // rowid is included and rows are sorted by it, so deleted rows or renumbering show up
            // as a difference. Table names come from sqlite_master and are quoted through
            // Schema::quoted.
            q.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(Schema::quoted(t)));
            while (q.next()) {
                QStringList values { t };
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                out << values.join(QLatin1Char('|'));
            }
        }
        // The query and connection must be finished and closed, and the QSqlDatabase handle must
        // leave scope, before removeDatabase, or Qt reports the connection as still in use.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// Runs \a sql on the file in a connection of its own.
void runSql(const QString &path, const QStringList &sql)
{
    // Uses its own UUID-named connection, so it does not touch the program's named connections.
    // Each statement's text is printed if it fails.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &s : sql)
            QVERIFY2(q.exec(s), qPrintable(s));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createdFilesAreOurs();
    void brokenFilesAreRefusedUntouched_data();
    void brokenFilesAreRefusedUntouched();
    void missingFileIsNotCreated();
    void saveCutShortByACrashIsRolledBack();
    void lockedDatabaseIsNamed();
    void readOnlyOpenSaysWhyInPersian();
    void emptyProfileGetsItsRow();
    void codeLookupsUseAnIndex();
    void existingFileGainsIndexesAndNothingElse();
    void fileFailuresAreSaidInPersian_data();
    void fileFailuresAreSaidInPersian();
    void systemWordsAreSaidInPersian_data();
    void systemWordsAreSaidInPersian();
    void lenientNumber_data();
    void lenientNumber();
};

// Files made by openAll use the rollback journal in delete mode and synchronous FULL, and the
// examinee file comes with 32 PPP rows. The Theme file has one row with Check1 set to 0.
void TestDatabase::createdFilesAreOurs()
{
    ProgramFolder folder;
    QVERIFY(folder.openAll());
    QSqlQuery q(Database::connection(Database::File::Examinee));
    QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
    QVERIFY(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
    QCOMPARE(q.value(0).toInt(), 2); // FULL
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM PPP")) && q.next());
    QCOMPARE(q.value(0).toInt(), 32);

    RecordSource theme;
    QVERIFY(theme.open(Database::File::Theme, QStringLiteral("Theme")));
    QCOMPARE(theme.rowCount(), 1);
    QCOMPARE(theme.field(QStringLiteral("Check1")), QStringLiteral("0"));

    QString error;
    // Creating the theme file over an existing one must fail.
    QVERIFY(!Schema::createThemeFile(AppPaths::themeDatabase(), &error)); // never replaces a file
}

// Every lookup of one examinee is an equality on Code in IDE or Answer.
void TestDatabase::codeLookupsUseAnIndex()
{
    ProgramFolder folder;
    QVERIFY(folder.openAll());
    // IDE and Answer are checked in turn with the same prepared lookup by Code.
    for (const char *table : { "IDE", "Answer" }) {
        QSqlQuery q(Database::connection(Database::File::Examinee));
        QVERIFY(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid, * FROM %1 WHERE \"Code\" = ? ORDER BY rowid")
                              .arg(QLatin1String(table))));
        q.addBindValue(QStringLiteral("1"));
        QVERIFY(q.exec());
        QString plan;
        // Column 3 of SQLite's EXPLAIN QUERY PLAN output is the detail text; the steps are joined
        // with ';' so the failure message shows the whole plan.
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char(';');
        QVERIFY2(plan.contains(QStringLiteral("USING INDEX")), qPrintable(plan));
    }
}

// A file made before the indexes (same schema version) gains them on its
// first open, after a safety copy of it is kept in Back, and nothing else
// changes in it; later opens change nothing and copy nothing.
void TestDatabase::existingFileGainsIndexesAndNothingElse()
{
    ProgramFolder folder;
    const QString path = AppPaths::examineeDatabase();
    // The three Code indexes are dropped, which is the state of a file made before them. The rows
    // inserted and the one deleted give the file non-default content, including a gap in IDE's
    // rowids.
    runSql(path,
        { QStringLiteral("DROP INDEX IDE_Code"), QStringLiteral("DROP INDEX Answer_Code"),
            QStringLiteral("DROP INDEX AnswerLog_Code"),
            QStringLiteral("INSERT INTO IDE (Code, FName, Hooshbahr) VALUES ('07', 'علي', 'نتيجه نامعتبر مي باشد')"),
            QStringLiteral("INSERT INTO IDE (Code) VALUES ('7 ')"),
            QStringLiteral("INSERT INTO Answer (Code, \"1\", \"36\") VALUES ('07', '3', '0')"),
            QStringLiteral("DELETE FROM IDE WHERE Code = '7 '") });
    QStringList indexes;
    const QStringList before = contentsOf(path, &indexes);
    QVERIFY(!before.isEmpty());
    // The dropped file must really have no indexes before the open under test.
    QCOMPARE(indexes, QStringList());

    // The digest of the file without indexes must equal that of the backup the first open writes.
    const QByteArray unindexed = fileDigest(path);
    QVERIFY(folder.openAll());
    // Connections are closed so contentsOf and fileDigest read the file as written to disk.
    Database::closeAll();
    const QStringList copies = QDir(AppPaths::backupDir()).entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(fileDigest(QDir(AppPaths::backupDir()).filePath(copies.first())), unindexed);
    // Apart from indexes, the reopened file must read back line for line as before, rowids
    // included.
    QCOMPARE(contentsOf(path, &indexes), before);
    QCOMPARE(indexes.size(), 3);
    // Each of the three indexes must be back once, on its own table.
    QVERIFY2(indexes.filter(QStringLiteral("|AnswerLog_Code|AnswerLog|")).size() == 1,
        qPrintable(indexes.join(QLatin1Char('\n'))));
    QVERIFY2(indexes.filter(QStringLiteral("|IDE_Code|IDE|")).size() == 1, qPrintable(indexes.join(QLatin1Char('\n'))));
    QVERIFY2(indexes.filter(QStringLiteral("|Answer_Code|Answer|")).size() == 1,
        qPrintable(indexes.join(QLatin1Char('\n'))));

    // A second open of an indexed file must change no byte and add no backup.
    const QByteArray indexed = fileDigest(path);
    QVERIFY(folder.openAll());
    Database::closeAll();
    QCOMPARE(fileDigest(path), indexed);
    QCOMPARE(QDir(AppPaths::backupDir()).entryList(QDir::Files), copies);
}

void TestDatabase::brokenFilesAreRefusedUntouched_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    // Every message starts with the file name and a colon; each row names a damage and the text
    // the open must begin with.
    const QString file = QStringLiteral("DBres.mdb: ");
    QTest::newRow("random bytes") << "bytes" << file + DataTexts::notADatabase;
    QTest::newRow("empty file") << "empty" << file + DataTexts::notADatabase;
    QTest::newRow("foreign sqlite") << "foreign" << file + DataTexts::notExaminees;
    QTest::newRow("missing table") << "droptable" << file + DataTexts::noTable.arg(QStringLiteral("PPP"));
    QTest::newRow("missing field") << "dropfield"
                                   << file + DataTexts::noField.arg(QStringLiteral("IDE"), QStringLiteral("Hooshbahr"));
    // The newer message names both versions: the file's 99 and the program's kSchemaVersion.
    QTest::newRow("newer schema") << "newer" << file + DataTexts::newer.arg(99).arg(Schema::kSchemaVersion);
}

void TestDatabase::brokenFilesAreRefusedUntouched()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    ProgramFolder folder;
    const QString path = AppPaths::examineeDatabase();
    // The first three damages replace the file: with text, with nothing (zero bytes), or with a
    // SQLite file that has only an IDE table.
    if (damage == QLatin1String("bytes") || damage == QLatin1String("empty") || damage == QLatin1String("foreign")) {
        QFile::remove(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (damage == QLatin1String("bytes"))
            f.write(QByteArray("This is not a database at all, just text."));
        f.close();
        if (damage == QLatin1String("foreign"))
            runSql(path, { QStringLiteral("CREATE TABLE IDE (Code TEXT)") });
    } else if (damage == QLatin1String("droptable")) {
        // The next damages edit a valid file: drop a table, drop a column, or raise user_version
        // to 99.
        runSql(path, { QStringLiteral("DROP TABLE PPP") });
    } else if (damage == QLatin1String("dropfield")) {
        runSql(path, { QStringLiteral("ALTER TABLE IDE DROP COLUMN Hooshbahr") });
    } else {
        runSql(path, { QStringLiteral("PRAGMA user_version = 99") });
    }
    // The digest is taken after damaging, so the check below shows the refused open wrote nothing.
    const QByteArray before = fileDigest(path);
    QString error;
    QVERIFY(!Database::open(Database::File::Examinee, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    QCOMPARE(fileDigest(path), before);
    // No rollback journal may be left behind either, so the refusal must not have started a write
    // transaction.
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
}

void TestDatabase::missingFileIsNotCreated()
{
    ProgramFolder folder;
    // Only the theme file is removed; the examinee file must still open on its own.
    QFile::remove(AppPaths::themeDatabase());
    QString error;
    QVERIFY(Database::open(Database::File::Examinee, &error));
    QVERIFY(!Database::open(Database::File::Theme, &error));
    // notFound takes the path as %1, so only its first 10 characters are compared after the file
    // prefix.
    QVERIFY2(error.startsWith(QStringLiteral("Theme.skn: ") + DataTexts::notFound.left(10)), qPrintable(error));
    // A failed open must not create the missing file.
    QVERIFY(!QFile::exists(AppPaths::themeDatabase()));
}

// A save cut short leaves the rollback journal beside a file whose pages are
// half written. Opened for writing, SQLite puts the old pages back.
void TestDatabase::saveCutShortByACrashIsRolledBack()
{
    ProgramFolder folder;
    const QString path = AppPaths::examineeDatabase();
    // 300 IDE rows named "name 1" to "name 300" are made first, so the update touches many pages.
    runSql(path,
        { QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                         "INSERT INTO IDE (Code, LName) SELECT i, 'name ' || i FROM n") });
    QTemporaryDir crashed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // A tiny cache makes SQLite write changed pages into the file before the commit.
        QVERIFY(q.exec(QStringLiteral("PRAGMA cache_size = 1")));
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        // Adding 200 x's to each name makes every row larger, so the update spreads over many
        // pages while the transaction is still open.
        QVERIFY(q.exec(
            QStringLiteral("UPDATE IDE SET LName = 'changed ' || Code || '%1'").arg(QString(200, QLatin1Char('x')))));
        // The moment of the crash: the file and its journal as the disk has them.
        for (const QString &name :
            { QStringLiteral("DBres.mdb"), QStringLiteral("DBres.mdb-journal"), QStringLiteral("Theme.skn") })
            QVERIFY(QFile::copy(QFileInfo(path).dir().filePath(name), crashed.filePath(name)));
        // The original file is rolled back normally; only the copies keep the torn state.
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("writer"));
    // The copied database must differ from the rolled-back file, which proves the pages written
    // before commit are in the copy.
    QVERIFY(fileDigest(crashed.filePath(QStringLiteral("DBres.mdb"))) != fileDigest(path)); // torn

    // From here on the program reads the crashed copy, with its journal beside it.
    AppPaths::setProgramDir(crashed.path());
    QString error;
    // Opening for writing must replay the journal: integrity_check says ok, all 300 original names
    // are back, and the journal file is gone.
    QVERIFY2(Database::open(Database::File::Examinee, &error), qPrintable(error));
    QSqlQuery q(Database::connection(Database::File::Examinee));
    QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM IDE WHERE LName LIKE 'name %'")) && q.next());
    QCOMPARE(q.value(0).toInt(), 300);
    QVERIFY(!QFile::exists(crashed.filePath(QStringLiteral("DBres.mdb-journal"))));
}

void TestDatabase::lockedDatabaseIsNamed()
{
    ProgramFolder folder;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    db.setDatabaseName(AppPaths::examineeDatabase());
    QVERIFY(db.open());
    QSqlQuery q(db);
    // BEGIN EXCLUSIVE holds the file's lock on this separate connection until the ROLLBACK.
    QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QString error;
    QVERIFY(!Database::open(Database::File::Examinee, &error));
    // A lock held by someone else must be reported with the locked text, not as damage.
    QCOMPARE(error, QStringLiteral("DBres.mdb: ") + DataTexts::locked);
    QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    q.finish();
    db.close();
    // The handle is dropped before removeDatabase so Qt does not report the connection as still in
    // use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // With the lock released, the same open must succeed.
    QVERIFY2(Database::open(Database::File::Examinee, &error), qPrintable(error));
}

// The export's read-only open: a second open and a locked file are said in
// Persian like every other fault.
void TestDatabase::readOnlyOpenSaysWhyInPersian()
{
    ProgramFolder folder;
    const QString path = AppPaths::examineeDatabase();
    QString error;
    {
        // The lock lasts only for this block; the read-only open inside it must fail as locked.
        ExclusiveLock lock(path);
        QVERIFY(!Database::openReadOnly(Database::File::Examinee, path, &error));
        QCOMPARE(error, QStringLiteral("DBres.mdb: ") + DataTexts::locked);
    }
    QVERIFY2(Database::openReadOnly(Database::File::Examinee, path, &error), qPrintable(error));
    // A second read-only open of the same file, while the first is still open, is refused with
    // alreadyOpen.
    QVERIFY(!Database::openReadOnly(Database::File::Examinee, path, &error));
    QCOMPARE(error, QStringLiteral("DBres.mdb: ") + DataTexts::alreadyOpen);
}

// A profile file whose Theme table lost its row: opening adds the row the
// settings panel edits, after keeping the file as it was in Back.
void TestDatabase::emptyProfileGetsItsRow()
{
    ProgramFolder folder;
    const QString path = AppPaths::themeDatabase();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("emptying"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // The temporary QSqlQuery is gone before close, and the Theme table is left with no rows.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DELETE FROM Theme")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("emptying"));
    // The digest of the emptied file must match the backup the open keeps.
    const QByteArray before = fileDigest(path);

    QString error;
    QVERIFY2(Database::open(Database::File::Theme, &error), qPrintable(error));
    QSqlQuery q(Database::connection(Database::File::Theme));
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), MAX(Check1), MAX(Name) FROM Theme")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QStringLiteral("0"));
    // The added row has Check1 0 and no Name.
    QCOMPARE(q.value(2).toString(), QString());
    q.finish();
    // Only files ending in .sknB count, so a backup of another file cannot make this pass.
    const QStringList copies = QDir(AppPaths::backupDir()).entryList({ QStringLiteral("*.sknB") }, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(fileDigest(QDir(AppPaths::backupDir()).filePath(copies.first())), before);

    // A file with its row is opened as it is: no second copy, no second row.
    Database::closeAll();
    QVERIFY2(Database::open(Database::File::Theme, &error), qPrintable(error));
    QSqlQuery again(Database::connection(Database::File::Theme));
    QVERIFY(again.exec(QStringLiteral("SELECT COUNT(*) FROM Theme")) && again.next());
    QCOMPARE(again.value(0).toInt(), 1);
    QCOMPARE(QDir(AppPaths::backupDir()).entryList({ QStringLiteral("*.sknB") }, QDir::Files).size(), 1);
}

void TestDatabase::fileFailuresAreSaidInPersian_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("said");
    // The folder in this path is not expected to exist, so both reading and writing fail on it.
    const QString missing = QDir::temp().absoluteFilePath(QStringLiteral("no-such-folder-7f3a/file.pdf"));
    // /dev/full opens for writing but each write fails for lack of space.
    QTest::newRow("disk full") << "/dev/full" << true << DataTexts::diskFull;
    QTest::newRow("file not there") << missing << false << DataTexts::notFound.arg(QDir::toNativeSeparators(missing));
    QTest::newRow("folder not there") << missing << true << DataTexts::notFound.arg(QDir::toNativeSeparators(missing));
    // The temporary directory itself is opened as a file, so the failure is that a folder is in
    // its place.
    QTest::newRow("a folder in its place")
        << QDir::tempPath() << true << DataTexts::isFolder.arg(QDir::toNativeSeparators(QDir::tempPath()));
}

// What the user reads when a file cannot be written or read: the reason in
// Persian, never the system's English.
void TestDatabase::fileFailuresAreSaidInPersian()
{
    QFETCH(QString, path);
    QFETCH(bool, write);
    QFETCH(QString, said);
    QFile file(path);
    // Only the write rows may open at all; a 64 KiB block is then written and flushed, and one of
    // the two must fail.
    if (file.open(write ? QIODevice::WriteOnly : QIODevice::ReadOnly)) {
        QVERIFY(write);
        const QByteArray block(1 << 16, 'x');
        QVERIFY(file.write(block) != block.size() || !file.flush());
    }
    // Either the open or the write must leave an error on the QFile for FileFailureText to read.
    QVERIFY(file.error() != QFileDevice::NoError);
    QCOMPARE(FileFailureText(file), said);
}

void TestDatabase::systemWordsAreSaidInPersian_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QString>("said"); // %1: the path
    // Each errno code maps to one text; EACCES gives fileReadOnly when writing and readDenied when
    // reading, and ENOTDIR counts as not found.
    QTest::newRow("disk full") << ENOSPC << false << DataTexts::diskFull;
    QTest::newRow("quota used up") << EDQUOT << false << DataTexts::diskFull;
    QTest::newRow("read-only disk") << EROFS << false << DataTexts::fileReadOnly;
    QTest::newRow("write refused") << EACCES << false << DataTexts::fileReadOnly;
    QTest::newRow("write not permitted") << EPERM << false << DataTexts::fileReadOnly;
    QTest::newRow("read refused") << EACCES << true << DataTexts::readDenied;
    QTest::newRow("not there") << ENOENT << true << DataTexts::notFound;
    QTest::newRow("a file for a folder") << ENOTDIR << false << DataTexts::notFound;
    QTest::newRow("a folder for a file") << EISDIR << false << DataTexts::isFolder;
    QTest::newRow("disk fault") << EIO << false << DataTexts::ioError;
}

// The system's words for a failure, as Qt's files and the durable writes
// give them, are said in Persian with the path where it helps.
void TestDatabase::systemWordsAreSaidInPersian()
{
    QFETCH(int, code);
    QFETCH(bool, reading);
    QFETCH(QString, said);
    const QString path = QDir::temp().absoluteFilePath(QStringLiteral("Back/copy.mdbB"));
    // The path is put in only when the expected text has a %1, so texts such as diskFull are
    // compared as they stand.
    const QString expected = said.contains(QLatin1String("%1")) ? said.arg(QDir::toNativeSeparators(path)) : said;
    // Qt's wording and DurableFile's wording for the same errno must both give the same Persian
    // text.
    for (const QString &system : { qt_error_string(code), DurableFile::systemErrorText(code) })
        QCOMPARE(SystemFailureText(system, path, reading), expected);
}

void TestDatabase::lenientNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // The number at the start of the text is read and the rest ignored; leading blanks are
    // skipped; text with no number gives 0. For example, "7 years" gives 7 and "." gives 0.
    QTest::newRow("plain") << "12" << 12.0;
    QTest::newRow("blanks first") << "  24\r\n" << 24.0;
    QTest::newRow("trailing text") << "12abc" << 12.0;
    QTest::newRow("fraction") << "2.5" << 2.5;
    QTest::newRow("negative") << "-4" << -4.0;
    QTest::newRow("text") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("years") << "7 years" << 7.0;
    QTest::newRow("lone dot") << "." << 0.0;
}

void TestDatabase::lenientNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LenientNumber(text), value);
}

// No window is needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
