#include "PgServer.h"
#include "ServerProgram.h"
#include "data/AnswerLog.h"
#include "data/DataTexts.h"
#include "data/Database.h"
#include "data/RecordSource.h"
#include "data/RecordSourceTexts.h"
#include "data/Schema.h"
#include "data/ServerAddress.h"
#include "data/ServerSchema.h"
#include "data/SqlFailure.h"
#include "data/Transaction.h"

#include <QSemaphore>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

const QString kCode = QStringLiteral("Code");

void finish(QThread *seat)
{
    QVERIFY(seat->wait(60000));
    delete seat;
}

QStringList column(const QString &sql, int index = 0)
{
    QSqlQuery q(Database::connection(Database::File::Examinee));
    QStringList values;
    if (!q.exec(sql))
        return { QStringLiteral("failed: ") + SqlFailureText(q.lastError()) };
    while (q.next())
        values << q.value(index).toString();
    return values;
}

} // namespace

class TestServer : public QObject
{
    Q_OBJECT

    PgServer m_server;

private Q_SLOTS:
    void addressesAreRead_data();
    void addressesAreRead();
    void configurationChoosesTheDatabase_data();
    void configurationChoosesTheDatabase();
    void tablesAreMadeOnceWithTheNorms();
    void layoutsThisProgramCannotReadAreRefused_data();
    void layoutsThisProgramCannotReadAreRefused();
    void unreachableServerIsNamedWithoutPassword();
    void sourcesStoreAndReadRows();
    void otherSeatsAreSeenAfterRefreshNeverHalfATransaction();
    void codesAreUniqueOnTheServer_data();
    void codesAreUniqueOnTheServer();
    void answerLogOnTheServer();
    void lostConnectionFailsThenReconnects();
};

void TestServer::addressesAreRead_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("full") << "postgresql://clinic:s3cret@db.local:6543/pelorin" << true << "db.local" << 6543
                          << "pelorin"
                          << "clinic"
                          << "s3cret";
    QTest::newRow("default port") << "postgresql://clinic@10.0.0.5/pelorin" << true << "10.0.0.5" << 5432 << "pelorin"
                                  << "clinic"
                                  << "";
    QTest::newRow("short scheme") << "postgres://u:p@h/d" << true << "h" << 5432 << "d"
                                  << "u"
                                  << "p";
    QTest::newRow("encoded password") << "postgresql://u:a%40b%3Ac@h:5432/d" << true << "h" << 5432 << "d"
                                      << "u"
                                      << "a@b:c";
    QTest::newRow("blanks around") << "  postgresql://u@h/d \n"
                                   << true << "h" << 5432 << "d"
                                   << "u"
                                   << "";
    QTest::newRow("no database") << "postgresql://u:p@h:5432/" << false << "" << 0 << ""
                                 << ""
                                 << "";
    QTest::newRow("other scheme") << "mysql://u:p@h/d" << false << "" << 0 << ""
                                  << ""
                                  << "";
    QTest::newRow("a file path") << "/home/clinic/DBres.mdb" << false << "" << 0 << ""
                                 << ""
                                 << "";
    QTest::newRow("bad port") << "postgresql://u@h:port/d" << false << "" << 0 << ""
                              << ""
                              << "";
}

void TestServer::addressesAreRead()
{
    QFETCH(QString, url);
    QFETCH(bool, valid);
    const std::optional<ServerAddress> a = ServerAddress::parse(url);
    QCOMPARE(a.has_value(), valid);
    if (!valid)
        return;
    QTEST(a->host, "host");
    QTEST(a->port, "port");
    QTEST(a->database, "database");
    QTEST(a->user, "user");
    QTEST(a->password, "password");
    // What the user reads names the server, never the password.
    QVERIFY(a->describe().contains(a->host));
    QVERIFY(a->describe().contains(QString::number(a->port)));
    QVERIFY(a->describe().contains(a->database));
    if (!a->password.isEmpty())
        QVERIFY(!a->describe().contains(a->password));
}

void TestServer::configurationChoosesTheDatabase_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("conf");
    QTest::addColumn<QString>("database"); // "" files, "!" refused
    QTest::newRow("nothing: the files") << ""
                                        << ""
                                        << "";
    QTest::newRow("environment") << "postgresql://u@h/fromenv"
                                 << ""
                                 << "fromenv";
    QTest::newRow("conf file") << ""
                               << "postgresql://u@h/fromconf"
                               << "fromconf";
    QTest::newRow("environment before conf") << "postgresql://u@h/fromenv"
                                             << "postgresql://u@h/fromconf"
                                             << "fromenv";
    QTest::newRow("conf without the line: the files") << ""
                                                      << "-"
                                                      << "";
    QTest::newRow("malformed is refused, not the files") << ""
                                                         << "pelorin.example"
                                                         << "!";
}

void TestServer::configurationChoosesTheDatabase()
{
    QFETCH(QString, environment);
    QFETCH(QString, conf);
    QFETCH(QString, database);
    QTemporaryDir dir;
    AppPaths::setDataDir(dir.path());
    if (!conf.isEmpty()) {
        QSettings settings(dir.filePath(ServerSettingsFileName()), QSettings::IniFormat);
        if (conf == QLatin1String("-"))
            settings.setValue(QStringLiteral("other/key"), 1);
        else
            settings.setValue(QStringLiteral("database/database"), conf);
    }
    if (!environment.isEmpty())
        qputenv("PELORIN_DATABASE_URL", environment.toUtf8());
    QString error;
    const std::optional<ServerAddress> server = ConfiguredServer(&error);
    qunsetenv("PELORIN_DATABASE_URL");
    AppPaths::setDataDir(QString());
    if (database == QLatin1String("!")) {
        QVERIFY(!server);
        QVERIFY(error.contains(ServerSettingsFileName()));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(server ? server->database : QString(), database);
}

void TestServer::tablesAreMadeOnceWithTheNorms()
{
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    QVERIFY(Database::isServer());
    // Every table and field of both files.
    for (const Schema::Table &t : Schema::examineeTables() + Schema::themeTables()) {
        QSqlQuery q(Database::connection(Database::File::Examinee));
        QVERIFY2(
            q.exec(QStringLiteral("SELECT * FROM %1 WHERE false").arg(Schema::quoted(t.name))), qPrintable(t.name));
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.record().fieldName(i);
        QCOMPARE(fields, QStringList { QStringLiteral("rowid") } + t.fields);
    }
    QCOMPARE(ServerSchema::layoutVersion(Database::connection(Database::File::Examinee), QStringLiteral("Examinee")),
        Schema::kSchemaVersion);
    QCOMPARE(ServerSchema::layoutVersion(Database::connection(Database::File::Theme), QStringLiteral("Theme")),
        Schema::kThemeSchemaVersion);
    // The norms are the shipped file's, row for row.
    QVector<Schema::NormsRow> norms;
    QVERIFY(Schema::readNormsCsv(QStringLiteral(PELORIN_CONTENT_DIR "/norms.csv"), &norms, &error));
    RecordSource ppp;
    QVERIFY(ppp.open(Database::File::Examinee, QStringLiteral("PPP"), &error));
    QCOMPARE(ppp.rowCount(), norms.size());
    for (int r = 0; r < norms.size(); ++r) {
        QStringList row;
        ppp.rowValues(r, &row);
        QCOMPARE(row, QStringList { norms[r].code } + norms[r].iq + norms[r].percentile);
    }
    RecordSource theme;
    QVERIFY(theme.open(Database::File::Theme, QStringLiteral("Theme"), &error));
    QCOMPARE(theme.rowCount(), 1);
    QCOMPARE(theme.field(QStringLiteral("Check1")), QStringLiteral("0"));
    QCOMPARE(theme.field(QStringLiteral("ChildMode")), QStringLiteral("0"));

    // A second start, and a second seat, find them made: nothing twice.
    Database::closeAll();
    QVERIFY2(program.openAll(&error), qPrintable(error));
    bool seatOpened = false;
    finish(startSeat([&] { seatOpened = Database::open(Database::File::Examinee, nullptr); }));
    QVERIFY(seatOpened);
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM \"PPP\"")), QStringList { QString::number(norms.size()) });
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM \"Theme\"")), QStringList { QStringLiteral("1") });
}

void TestServer::layoutsThisProgramCannotReadAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("newer examinee layout")
        << "UPDATE \"PelorinLayout\" SET \"Version\" = 99 WHERE \"Name\" = 'Examinee'"
        << DataTexts::newer.arg(99).arg(Schema::kSchemaVersion);
    QTest::newRow("newer profile layout") << "UPDATE \"PelorinLayout\" SET \"Version\" = 7 WHERE \"Name\" = 'Theme'"
                                          << DataTexts::newer.arg(7).arg(Schema::kThemeSchemaVersion);
    QTest::newRow("missing table") << "DROP TABLE \"PPP\"" << DataTexts::noTable.arg(QStringLiteral("PPP"));
    QTest::newRow("missing field") << "ALTER TABLE \"IDE\" DROP COLUMN \"Hooshbahr\""
                                   << DataTexts::noField.arg(QStringLiteral("IDE"), QStringLiteral("Hooshbahr"));
}

void TestServer::layoutsThisProgramCannotReadAreRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, message);
    const QString url = m_server.freshDatabase();
    const QString database = ServerAddress::parse(url)->database;
    {
        ServerProgram program(url);
        QVERIFY(program.openAll());
    }
    QVERIFY(m_server.exec(damage, database));
    ServerProgram program(url);
    QString error;
    QVERIFY(!Database::open(Database::File::Examinee, &error));
    QCOMPARE(error, ServerAddress::parse(url)->describe() + QStringLiteral(": ") + message);
    QVERIFY(!Database::connection(Database::File::Examinee).isOpen());
}

void TestServer::unreachableServerIsNamedWithoutPassword()
{
    PgServer stopped;
    const int port = stopped.port;
    QVERIFY(stopped.stop());
    const QString url = QStringLiteral("postgresql://clinic:TopSecret9@127.0.0.1:%1/pelorin").arg(port);
    ServerProgram program(url);
    QString error;
    QVERIFY(!Database::open(Database::File::Examinee, &error));
    QCOMPARE(error, ServerAddress::parse(url)->describe() + QStringLiteral(": ") + DataTexts::serverUnreachable);
    QVERIFY(error.contains(QString::number(port)));
    QVERIFY(error.contains(QStringLiteral("clinic")));
    QVERIFY(!error.contains(QStringLiteral("TopSecret9")));
}

void TestServer::sourcesStoreAndReadRows()
{
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    RecordSource ide;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE"), &error));
    QCOMPARE(ide.rowCount(), 0);
    QCOMPARE(ide.fieldNames(), Schema::ide().fields);
    // An empty INTEGER field is stored (as nothing) and reads empty, a
    // number reads as written; Persian text is kept letter for letter.
    const struct
    {
        const char *code;
        QString name;
        const char *months;
    } rows[] = { { "1", QStringLiteral("سارا"), "" }, { "2", QStringLiteral("علي"), "74" } };
    for (const auto &r : rows) {
        ide.addNew();
        ide.setField(kCode, QLatin1String(r.code));
        ide.setField(QStringLiteral("FName"), r.name);
        ide.setField(QStringLiteral("AgeMonths"), QLatin1String(r.months));
        QVERIFY2(ide.update(&error), qPrintable(error));
    }
    RecordSource other;
    // Field names ignore letter case, as they do in the file.
    QVERIFY2(other.openWhere(
                 Database::File::Examinee, QStringLiteral("IDE"), QStringLiteral("code"), QStringLiteral("2"), &error),
        qPrintable(error));
    QCOMPARE(other.rowCount(), 1);
    QCOMPARE(other.field(QStringLiteral("FName")), QStringLiteral("علي"));
    QCOMPARE(other.field(QStringLiteral("AgeMonths")), QStringLiteral("74"));
    other.setField(QStringLiteral("AgeMonths"), QString());
    other.setField(QStringLiteral("LName"), QStringLiteral("رضايي"));
    QVERIFY2(other.update(&error), qPrintable(error));
    QVERIFY(ide.refresh(&error));
    QCOMPARE(ide.rowCount(), 2);
    QCOMPARE(ide.value(1, ide.fieldIndex(QStringLiteral("LName"))), QStringLiteral("رضايي"));
    QCOMPARE(ide.value(1, ide.fieldIndex(QStringLiteral("AgeMonths"))), QString());
    QCOMPARE(ide.value(0, ide.fieldIndex(QStringLiteral("FName"))), QStringLiteral("سارا"));
    // A field the table lacks is said so, not read as nothing.
    QVERIFY(!other.refreshWhere(QStringLiteral("Nope"), QStringLiteral("1"), &error));
    QCOMPARE(error, DataTexts::noField.arg(QStringLiteral("IDE"), QStringLiteral("Nope")));
    // A row another source deleted cannot be updated.
    QVERIFY(other.refreshWhere(kCode, QStringLiteral("2"), &error));
    QVERIFY(ide.refreshWhere(kCode, QStringLiteral("2"), &error));
    QVERIFY(ide.deleteCurrent(&error));
    other.setField(QStringLiteral("FName"), QStringLiteral("x"));
    QVERIFY(!other.update(&error));
    QCOMPARE(error, RecordSourceTexts::rowDeletedElsewhere);
    QVERIFY(!ide.tableIsEmpty());
    // A transaction rolled back leaves nothing.
    {
        Transaction t(Database::File::Examinee);
        QVERIFY(t.isActive());
        ide.addNew();
        ide.setField(kCode, QStringLiteral("3"));
        QVERIFY(ide.update(&error));
    }
    QCOMPARE(
        column(QStringLiteral("SELECT \"Code\" FROM \"IDE\" ORDER BY rowid")), QStringList { QStringLiteral("1") });
}

void TestServer::otherSeatsAreSeenAfterRefreshNeverHalfATransaction()
{
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    RecordSource ide, answer;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE"), &error));
    QVERIFY(answer.open(Database::File::Examinee, QStringLiteral("Answer"), &error));
    QSemaphore written, go, done;
    bool seatOk = false;
    QThread *seat = startSeat([&] {
        if (!Database::open(Database::File::Examinee, nullptr))
            return written.release();
        RecordSource i, a;
        i.openWhere(Database::File::Examinee, QStringLiteral("IDE"), kCode, QStringLiteral("50"));
        a.openWhere(Database::File::Examinee, QStringLiteral("Answer"), kCode, QStringLiteral("50"));
        Transaction t(Database::File::Examinee);
        i.addNew();
        i.setField(kCode, QStringLiteral("50"));
        a.addNew();
        a.setField(kCode, QStringLiteral("50"));
        const bool stored = t.isActive() && i.update() && a.update();
        written.release();
        go.acquire();
        seatOk = stored && t.commit();
    });
    QVERIFY(written.tryAcquire(1, 30000));
    // Written, not committed: neither row is seen.
    QVERIFY(ide.refresh(&error));
    QVERIFY(answer.refresh(&error));
    QCOMPARE(ide.rowCount(), 0);
    QCOMPARE(answer.rowCount(), 0);
    go.release();
    finish(seat);
    QVERIFY(seatOk);
    // The stored snapshot stays as read until a refresh, then both are seen.
    QCOMPARE(ide.rowCount(), 0);
    QVERIFY(ide.refresh(&error));
    QVERIFY(answer.refresh(&error));
    QCOMPARE(ide.rowCount(), 1);
    QCOMPARE(answer.rowCount(), 1);
    QCOMPARE(answer.field(kCode), QStringLiteral("50"));
}

void TestServer::codesAreUniqueOnTheServer_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("IDE") << "IDE";
    QTest::newRow("Answer") << "Answer";
}

void TestServer::codesAreUniqueOnTheServer()
{
    QFETCH(QString, table);
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    RecordSource s;
    QVERIFY(s.open(Database::File::Examinee, table, &error));
    for (int i = 0; i < 2; ++i) {
        s.addNew();
        s.setField(kCode, QStringLiteral("12"));
        QCOMPARE(s.update(&error), i == 0);
    }
    QCOMPARE(error, DataTexts::duplicateKey);
    QVERIFY(s.refresh(&error));
    QCOMPARE(s.rowCount(), 1);
}

void TestServer::answerLogOnTheServer()
{
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    QSqlDatabase db = Database::connection(Database::File::Examinee);
    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-12-13T08:00:00.250"), Qt::ISODateWithMs);
    const AnswerLog::Click clicks[]
        = { { 1, 3, 1200, at }, { 2, 5, 800, at.addMSecs(800) }, { 1, 4, 2500, at.addMSecs(3300) } };
    for (const AnswerLog::Click &c : clicks)
        QVERIFY2(AnswerLog::append(db, QStringLiteral("9"), c, &error), qPrintable(error));
    QVERIFY(AnswerLog::append(db, QStringLiteral("10"), { 36, 6, 90, at }, &error));
    const QVector<AnswerLog::Row> rows = AnswerLog::read(db, QStringLiteral("9"), &error);
    QCOMPARE(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rows[i].seq, i + 1);
        QCOMPARE(rows[i].click.item, clicks[i].item);
        QCOMPARE(rows[i].click.choice, clicks[i].choice);
        QCOMPARE(rows[i].click.latencyMs, clicks[i].latencyMs);
        QCOMPARE(rows[i].click.at, clicks[i].at);
    }
    AnswerLog::FinalLatencies latencies;
    QVERIFY2(latencies.read(db, &error), qPrintable(error));
    QCOMPARE(latencies.examinees(), 2);
    QCOMPARE(latencies.of(QStringLiteral("9"))[0], qint64(2500));
    QCOMPARE(latencies.of(QStringLiteral("9"))[1], qint64(800));
    QCOMPARE(latencies.of(QStringLiteral("9"))[2], AnswerLog::FinalLatencies::kNone);
    QCOMPARE(latencies.of(QStringLiteral("10"))[35], qint64(90));
    QVERIFY(!latencies.of(QStringLiteral("11")));
    {
        Transaction t(Database::File::Examinee);
        QVERIFY(AnswerLog::remove(db, QStringLiteral("9"), &error));
        QVERIFY(t.commit(&error));
    }
    QVERIFY(AnswerLog::read(db, QStringLiteral("9")).isEmpty());
}

void TestServer::lostConnectionFailsThenReconnects()
{
    PgServer server;
    ServerProgram program(server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    RecordSource answer;
    QVERIFY(answer.open(Database::File::Examinee, QStringLiteral("Answer"), &error));
    answer.addNew();
    answer.setField(kCode, QStringLiteral("5"));
    QVERIFY(answer.update(&error));

    QVERIFY(server.stop());
    {
        Transaction t(Database::File::Examinee);
        QVERIFY(!t.isActive());
        QCOMPARE(t.error(), DataTexts::serverLost);
    }
    QVERIFY(!answer.refresh(&error));
    QCOMPARE(error, DataTexts::serverLost);

    QVERIFY(server.start());
    // The next store connects again and goes through.
    {
        Transaction t(Database::File::Examinee);
        QVERIFY2(t.isActive(), qPrintable(t.error()));
        answer.setField(QStringLiteral("1"), QStringLiteral("4"));
        QVERIFY2(answer.update(&error), qPrintable(error));
        QVERIFY(t.commit(&error));
    }
    QCOMPARE(column(QStringLiteral("SELECT \"1\" FROM \"Answer\"")), QStringList { QStringLiteral("4") });
    // A read after a restart connects again too.
    QVERIFY(server.stop());
    QVERIFY(server.start());
    QVERIFY2(answer.refresh(&error), qPrintable(error));
    QCOMPARE(answer.field(QStringLiteral("1")), QStringLiteral("4"));
}

QTEST_GUILESS_MAIN(TestServer)
#include "tst_server.moc"
