/*
 * Checks DeleteExamineeRows against the local examinee file. Given sources on IDE and Answer
 * narrowed to one code, it removes that code's IDE, Answer and AnswerLog rows and leaves every
 * other code's rows in place. When a trigger refuses the Answer delete, it returns false with
 * DataTexts::storeFailed and no row of the examinee is gone. Each test opens its own ProgramFolder
 * and adds its examinees before building the sources.
 */
#include "ProgramFolder.h"
#include "RemovalRows.h"
#include "data/AnswerLog.h"
#include "data/DataTexts.h"
#include "records/ExamineeRemoval.h"

#include <QSqlQuery>

class TestExamineeRemoval : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void removesBothRows();
    void failureLeavesBothRows();
};

void TestExamineeRemoval::removesBothRows()
{
    ProgramFolder folder;
    QVERIFY(folder.openAll());
    // Two examinees, each with an IDE row, an Answer row and three AnswerLog rows from
    // addAnswerRow, so the survivor's counts of 1, 1 and 3 show the delete stayed on code 2.
    for (const char *c : { "1", "2" }) {
        addExaminee(QLatin1String(c));
        addAnswerRow(QLatin1String(c));
    }
    RecordSource ide, answer;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE")));
    QVERIFY(answer.open(Database::File::Examinee, QStringLiteral("Answer")));
    // DeleteExamineeRows gets no code of its own, only the two sources, so these filters are what
    // choose the examinee to remove.
    ide.setFilter(QStringLiteral("code"), QStringLiteral("2"));
    answer.setFilter(QStringLiteral("code"), QStringLiteral("2"));
    QString error;
    QVERIFY2(DeleteExamineeRows(ide, answer, &error), qPrintable(error));
    QCOMPARE(count("IDE", QStringLiteral("2")), 0);
    QCOMPARE(count("Answer", QStringLiteral("2")), 0);
    // AnswerLog rows of code 2 go too, although neither source is opened on AnswerLog.
    QCOMPARE(count("AnswerLog", QStringLiteral("2")), 0);
    QCOMPARE(count("IDE", QStringLiteral("1")), 1);
    QCOMPARE(count("Answer", QStringLiteral("1")), 1);
    QCOMPARE(count("AnswerLog", QStringLiteral("1")), 3);
}

// When the answer row cannot be deleted, the examinee row stays too.
void TestExamineeRemoval::failureLeavesBothRows()
{
    ProgramFolder folder;
    QVERIFY(folder.openAll());
    addExaminee(QStringLiteral("5"));
    addAnswerRow(QStringLiteral("5"));
    RecordSource ide, answer;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE")));
    QVERIFY(answer.open(Database::File::Examinee, QStringLiteral("Answer")));
    QSqlQuery q(Database::connection(Database::File::Examinee));
    // The trigger aborts every delete on Answer; the counts below then show the IDE row and all
    // three AnswerLog rows were kept as well.
    QVERIFY(q.exec(QStringLiteral(
        "CREATE TRIGGER keep BEFORE DELETE ON Answer BEGIN SELECT RAISE(ABORT, 'answers are locked'); END")));
    QString error;
    QVERIFY(!DeleteExamineeRows(ide, answer, &error));
    QCOMPARE(error, DataTexts::storeFailed);
    QCOMPARE(count("IDE", QStringLiteral("5")), 1);
    QCOMPARE(count("Answer", QStringLiteral("5")), 1);
    QCOMPARE(count("AnswerLog", QStringLiteral("5")), 3);
    QCOMPARE(ide.rowCount(), 1); // re-read: the snapshot matches the file again
}

QTEST_GUILESS_MAIN(TestExamineeRemoval)
#include "tst_examineeremoval.moc"
