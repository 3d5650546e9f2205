/*
 * Runs the examinee removal against a PostgreSQL server, once with deletes allowed and once with a
 * PL/pgSQL trigger refusing every Answer delete. Each data row opens a ServerProgram on
 * m_server.freshDatabase(), adds examinees 1 and 2, and opens IDE and Answer keyed on code 2
 * before calling DeleteExamineeRows. The checks require all-or-nothing across IDE, Answer and
 * AnswerLog for code 2, a re-read snapshot after a failure, and examinee 1 untouched in both
 * cases.
 */
#include "PgServer.h"
#include "RemovalRows.h"
#include "ServerProgram.h"
#include "data/AnswerLog.h"
#include "data/DataTexts.h"
#include "data/RecordSource.h"
#include "records/ExamineeRemoval.h"

#include <QSqlQuery>
#include <QTest>

namespace {

// Writes one examinee as the removal expects to find it: an IDE row with only Code set, then the
// Answer row and three AnswerLog rows from addAnswerRow.
void addExaminee(const QString &code)
{
    RecordSource ide;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE")));
    ide.addNew();
    ide.setField(QStringLiteral("Code"), code);
    QVERIFY(ide.update());
    addAnswerRow(code);
}

} // namespace

class TestExamineeRemovalServer : public QObject
{
    Q_OBJECT

    PgServer m_server;

private Q_SLOTS:
    void removalIsAllOrNothing_data();
    void removalIsAllOrNothing();
};

void TestExamineeRemovalServer::removalIsAllOrNothing_data()
{
    QTest::addColumn<bool>("answersLocked");
    QTest::newRow("both rows and the log go") << false;
    QTest::newRow("a refused answer row keeps all") << true;
}

void TestExamineeRemovalServer::removalIsAllOrNothing()
{
    QFETCH(bool, answersLocked);
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    for (const char *c : { "1", "2" })
        addExaminee(QLatin1String(c));
    // PostgreSQL triggers run a function, so the refusal takes two statements: a plpgsql function
    // that raises, and a row-level BEFORE DELETE trigger on Answer that calls it. The quotes keep
    // the table name's capital letter, which unquoted names would lose.
    if (answersLocked) {
        QSqlQuery q(Database::connection(Database::File::Examinee));
        QVERIFY(q.exec(QStringLiteral("CREATE FUNCTION keep() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RAISE EXCEPTION 'answers are locked'; END $$")));
        QVERIFY(q.exec(
            QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON \"Answer\" FOR EACH ROW EXECUTE FUNCTION keep()")));
    }
    RecordSource ide, answer;
    // openWhere reads only code 2's rows into each source from the start, which is why the
    // snapshot is empty after a successful delete.
    QVERIFY(
        ide.openWhere(Database::File::Examinee, QStringLiteral("IDE"), QStringLiteral("Code"), QStringLiteral("2")));
    QVERIFY(answer.openWhere(
        Database::File::Examinee, QStringLiteral("Answer"), QStringLiteral("Code"), QStringLiteral("2")));
    // Success exactly when no trigger is in place.
    QCOMPARE(DeleteExamineeRows(ide, answer, &error), !answersLocked);
    // left is 1 when everything must survive and 0 when all must go; AnswerLog holds three rows
    // per examinee, so 3 or 0.
    const int left = answersLocked ? 1 : 0;
    QCOMPARE(count("IDE", QStringLiteral("2")), left);
    QCOMPARE(count("Answer", QStringLiteral("2")), left);
    QCOMPARE(count("AnswerLog", QStringLiteral("2")), 3 * left);
    // The keyed snapshot lost its row; after a failure it is read again,
    // whole, and both examinees are in it as on the server.
    QCOMPARE(ide.rowCount(), answersLocked ? 2 : 0);
    // The error text is compared only on failure; a success makes no promise about it.
    if (answersLocked)
        QCOMPARE(error, DataTexts::storeFailed);
    // The other examinee is untouched either way.
    QCOMPARE(count("IDE", QStringLiteral("1")), 1);
    // Examinee 1 keeps its Answer row and its three AnswerLog rows whether or not the delete of
    // code 2 went through.
    QCOMPARE(count("Answer", QStringLiteral("1")), 1);
    QCOMPARE(count("AnswerLog", QStringLiteral("1")), 3);
}

QTEST_GUILESS_MAIN(TestExamineeRemovalServer)
#include "tst_examineeremovalserver.moc"
