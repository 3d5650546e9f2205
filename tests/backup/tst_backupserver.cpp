/*
 * Checks backup when the examinees live on a PostgreSQL server: BackupWindow runs pg_dump through
 * ServerDump into the chosen file, and restore refuses and points to pg_restore. The tests share
 * one PgServer, and each calls freshDatabase for a database of its own, except
 * failedDumpLeavesNothing, which starts its own server because it stops it. init installs a
 * ProgramEnd handler that only counts, so a finished backup does not end the test run, and cleanup
 * removes it again. The password test checks that the password travels only in PGPASSWORD.
 */
#include "PgServer.h"
#include "ServerProgram.h"
#include "backup/BackupTexts.h"
#include "backup/BackupWindow.h"
#include "backup/BackupWindowTexts.h"
#include "backup/ProgramEnd.h"
#include "backup/ServerDump.h"
#include "common/Dialogs.h"
#include "data/RecordSource.h"
#include "tests/common/Children.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

namespace {

void addExaminee(const QString &code, const QString &name)
{
    RecordSource ide;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE")));
    ide.addNew();
    ide.setField(QStringLiteral("Code"), code);
    ide.setField(QStringLiteral("FName"), name);
    QVERIFY(ide.update());
}

// What pg_restore reads back from a dump, as SQL.
QByteArray restoredSql(const QString &dump)
{
    QProcess p;
    p.start(QFileInfo(ServerDump::program()).absolutePath() + QStringLiteral("/pg_restore"),
        { QStringLiteral("--file=-"), dump });
    // On failure the error output is returned in place of SQL, so the QVERIFY2 in the caller
    // prints why.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray("pg_restore failed: ") + p.readAllStandardError();
    return p.readAllStandardOutput();
}

} // namespace

class TestBackupServer : public QObject
{
    Q_OBJECT

    PgServer m_server;
    // Counts ProgramEnd calls; a successful backup ends the program once, and a failure or refusal
    // does not.
    int m_ended = 0;

private Q_SLOTS:
    void init();
    void cleanup();
    void passwordNeverOnTheCommandLine();
    void backupIsAServerDump();
    void failedDumpLeavesNothing();
    void restoreIsRefusedPointingToPgRestore();
};

void TestBackupServer::init()
{
    Dialogs::setTestMode(true);
    m_ended = 0;
    // Replaces the program's real end so a finished backup can be counted rather than quitting the
    // test process.
    ProgramEnd::setHandler([this] { ++m_ended; });
}

void TestBackupServer::cleanup()
{
    ProgramEnd::setHandler({});
    Dialogs::setTestMode(false);
}

void TestBackupServer::passwordNeverOnTheCommandLine()
{
    const ServerAddress server = *ServerAddress::parse(QStringLiteral("postgresql://clinic:Very%20Secret@db:6000/pel"));
    const QStringList arguments = ServerDump::arguments(server, QStringLiteral("/tmp/x.dump"));
    QVERIFY(!arguments.join(QLatin1Char(' ')).contains(QStringLiteral("Secret")));
    QVERIFY(arguments.contains(QStringLiteral("--format=custom")));
    QVERIFY(arguments.contains(QStringLiteral("--no-password"))); // never waits on a prompt
    // The percent-encoded space in the URL's password is decoded before it is put in the
    // environment.
    QCOMPARE(ServerDump::environment(server).value(QStringLiteral("PGPASSWORD")), QStringLiteral("Very Secret"));
    ServerAddress without = server;
    without.password.clear();
    // A PGPASSWORD already in this process's environment must not reach pg_dump when the address
    // has no password.
    qputenv("PGPASSWORD", "left over");
    QVERIFY(!ServerDump::environment(without).contains(QStringLiteral("PGPASSWORD")));
    qunsetenv("PGPASSWORD");
}

void TestBackupServer::backupIsAServerDump()
{
    QVERIFY2(!ServerDump::program().isEmpty(), "pg_dump is part of the postgresql package");
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    addExaminee(QStringLiteral("4711"), QStringLiteral("مريم"));
    const QString destination = program.dir.filePath(QStringLiteral("clinic.dump"));
    QFile old(destination);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("older backup") > 0);
    old.close();
    // The prepared answer is taken by the overwrite question for the existing destination, the
    // first of the two logged dialogs.
    Dialogs::setNextAnswer(QMessageBox::Yes); // replace the older one
    BackupWindow window;
    child<QLineEdit>(&window, "Text1")->setText(destination);
    window.backup();
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QCOMPARE(log.size(), 2);
    QCOMPARE(log[1].text, BackupWindowTexts::backupDone);
    QCOMPARE(m_ended, 1);
    QFile dump(destination);
    QVERIFY(dump.open(QIODevice::ReadOnly));
    QCOMPARE(dump.read(5), QByteArray("PGDMP")); // pg_dump's custom format
    // The dump is written under a ".part" name first; none may remain once it is moved into place.
    QVERIFY(!QFile::exists(destination + QStringLiteral(".part")));
    const QByteArray sql = restoredSql(destination);
    QVERIFY2(sql.contains("CREATE TABLE public.\"IDE\""), sql.left(200).constData());
    QVERIFY(sql.contains(QStringLiteral("4711\tمريم").toUtf8()));
    QVERIFY(sql.contains("\"PelorinLayout\""));
}

void TestBackupServer::failedDumpLeavesNothing()
{
    // A server of its own, because stopping the shared one would break the other tests.
    PgServer server;
    const QString url = server.freshDatabase();
    ServerProgram program(url);
    QVERIFY(program.openAll());
    QVERIFY(server.stop());
    const QString destination = program.dir.filePath(QStringLiteral("clinic.dump"));
    BackupWindow window;
    child<QLineEdit>(&window, "Text1")->setText(destination);
    window.backup();
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QCOMPARE(log.size(), 1);
    // The message names the server through describe(), and the next line checks that the password
    // is not in it.
    QCOMPARE(log[0].text, BackupTexts::dumpFailed.arg(ServerAddress::parse(url)->describe()));
    QVERIFY(!log[0].text.contains(PgServer::password()));
    QCOMPARE(m_ended, 0);
    QVERIFY(!QFile::exists(destination));
    QVERIFY(!QFile::exists(destination + QStringLiteral(".part")));
    QString error;
    // An empty pg_dump path gives the noPgDump text rather than trying to start a process.
    QVERIFY(!ServerDump::dump(QString(), *ServerAddress::parse(url), destination, &error));
    QCOMPARE(error, BackupTexts::noPgDump);
}

void TestBackupServer::restoreIsRefusedPointingToPgRestore()
{
    ServerProgram program(m_server.freshDatabase());
    QVERIFY(program.openAll());
    addExaminee(QStringLiteral("1"), QStringLiteral("x"));
    const QString chosen = program.dir.filePath(QStringLiteral("clinic.dump"));
    QFile file(chosen);
    // Only the custom-format signature is written, enough for the file to look like a dump.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("PGDMP") > 0);
    file.close();
    BackupWindow window;
    child<QLineEdit>(&window, "Text2")->setText(chosen);
    window.restore();
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QCOMPARE(log.size(), 1); // not even the question: nothing is restored here
    QCOMPARE(log[0].text, BackupWindowTexts::restoreOnServer);
    QVERIFY(log[0].text.contains(QStringLiteral("pg_restore")));
    QCOMPARE(m_ended, 0);
    RecordSource ide;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE")));
    // The examinee added above is still the only row, so nothing was restored over it.
    QCOMPARE(ide.rowCount(), 1);
}

QTEST_MAIN(TestBackupServer)
#include "tst_backupserver.moc"
