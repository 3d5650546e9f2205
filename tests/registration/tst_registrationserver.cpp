#include "CompleteForm.h"
#include "PgServer.h"
#include "ServerProgram.h"
#include "data/Database.h"
#include "data/RecordSource.h"
#include "data/Transaction.h"
#include "mainwindow/registration/Registration.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace {

const QString kCode = QStringLiteral("Code");

// One seat's registration panel: the main window's sources over IDE and
// Answer, keyed on Code as it opens them.
struct Panel
{
    RecordSource Adodc1, Adodc2, Adodc3, Adodc5;

    bool open(QString *error)
    {
        return OpenRecordSources({ { &Adodc1, Database::File::Examinee, "IDE", "Code", QString() },
                                     { &Adodc2, Database::File::Examinee, "IDE", "Code", QString() },
                                     { &Adodc3, Database::File::Examinee, "Answer", "Code", QString() },
                                     { &Adodc5, Database::File::Examinee, "IDE", "Code", QString() } },
            error);
    }
    SaveOutcome save(const QString &code, QString *error = nullptr)
    {
        return SaveRegistration(completeForm(code), &Adodc1, &Adodc2, &Adodc3, error);
    }
};

// A full test's 36 answers stored in one transaction. (The test window's
// store at every click, on a server, is tst_testwindowserver's.)
bool answerFullTest(const QString &code, QString *error)
{
    RecordSource answer;
    if (!answer.openWhere(Database::File::Examinee, QStringLiteral("Answer"), kCode, code, error))
        return false;
    Transaction t(Database::File::Examinee);
    for (int item = 1; item <= 36; ++item)
        answer.setField(QString::number(item), QString::number((item + code.toInt()) % 6 + 1));
    return t.isActive() && answer.update(error) && t.commit(error);
}

QStringList column(const QString &sql)
{
    QSqlQuery q(Database::connection(Database::File::Examinee));
    if (!q.exec(sql))
        return { QStringLiteral("failed") };
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

} // namespace

class TestRegistrationServer : public QObject
{
    Q_OBJECT

    PgServer m_server;

private Q_SLOTS:
    void sameCodeFromTwoSeats_data();
    void sameCodeFromTwoSeats();
    void eightSeatsRegisterAndTest();
};

void TestRegistrationServer::sameCodeFromTwoSeats_data()
{
    QTest::addColumn<bool>("otherCommits");
    QTest::addColumn<SaveOutcome>("outcome");
    QTest::newRow("the other seat's save wins") << true << SaveOutcome::Duplicate;
    QTest::newRow("the other seat's save fails: ours is stored") << false << SaveOutcome::Saved;
}

// The other seat stores the code after this seat's duplicate check found
// none, and before its insert: the server holds our insert until the other
// transaction ends, then refuses it or lets it through.
void TestRegistrationServer::sameCodeFromTwoSeats()
{
    QFETCH(bool, otherCommits);
    QFETCH(SaveOutcome, outcome);
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    Panel panel;
    QVERIFY2(panel.open(&error), qPrintable(error));
    QCOMPARE(panel.save(QStringLiteral("1")), SaveOutcome::Saved);
    // Both seats' panels propose the same next code.
    const QString proposed = SuggestNextCode(&panel.Adodc5);
    QCOMPARE(proposed, QStringLiteral("2"));

    QSemaphore inserted;
    std::atomic<bool> otherSaved = false;
    QThread *other = startSeat([&] {
        Panel seat;
        if (!seat.open(nullptr) || SuggestNextCode(&seat.Adodc5) != proposed)
            return inserted.release();
        RecordSource ide, answer;
        ide.openWhere(Database::File::Examinee, QStringLiteral("IDE"), kCode, proposed);
        answer.openWhere(Database::File::Examinee, QStringLiteral("Answer"), kCode, proposed);
        Transaction t(Database::File::Examinee);
        ide.addNew();
        ide.setField(kCode, proposed);
        answer.addNew();
        answer.setField(kCode, proposed);
        const bool written = t.isActive() && answer.update() && ide.update();
        inserted.release();
        QThread::msleep(300); // our seat meanwhile checks, finds none and inserts
        otherSaved = written && otherCommits && t.commit();
    });
    QVERIFY(inserted.tryAcquire(1, 30000));
    QCOMPARE(panel.save(proposed, &error), outcome);
    QVERIFY(other->wait(30000));
    delete other;
    QCOMPARE(otherSaved.load(), otherCommits);
    // One IDE and one Answer row for the code, whichever seat stored it.
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM \"IDE\" WHERE \"Code\" = '2'")), QStringList { "1" });
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM \"Answer\" WHERE \"Code\" = '2'")), QStringList { "1" });
    QCOMPARE(column(QStringLiteral("SELECT \"FName\" FROM \"IDE\" WHERE \"Code\" = '2'")),
        QStringList { otherCommits ? QString() : QStringLiteral("سارا") });
    // Opened again, the panel proposes a code nobody holds.
    QCOMPARE(SuggestNextCode(&panel.Adodc5), QStringLiteral("3"));
}

void TestRegistrationServer::eightSeatsRegisterAndTest()
{
    constexpr int kSeats = 8;
    constexpr int kEach = 500;
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    // All seats walk up the same codes from 1, each taking the next code
    // after the last one it met: most codes are tried by several seats at
    // once, and only one may get each.
    std::atomic<int> duplicates = 0;
    QStringList failures[kSeats];
    std::vector<std::unique_ptr<QThread>> seats;
    QElapsedTimer timer;
    timer.start();
    for (int s = 0; s < kSeats; ++s) {
        seats.emplace_back(startSeat([&, s] {
            Panel panel;
            QString e;
            if (!panel.open(&e))
                return failures[s].append(e);
            int next = 1;
            for (int n = 0; n < kEach && failures[s].size() < 3; ++next) {
                const QString code = QString::number(next);
                const SaveOutcome saved = panel.save(code, &e);
                if (saved == SaveOutcome::Duplicate) {
                    ++duplicates;
                    continue;
                }
                if (saved == SaveOutcome::Failed || !answerFullTest(code, &e))
                    failures[s].append(e);
                ++n;
            }
        }));
    }
    for (auto &seat : seats)
        QVERIFY(seat->wait(600000));
    qInfo("8 seats x %d examinees with a full test each: %lld ms, %d codes found taken by another seat", kEach,
        timer.elapsed(), duplicates.load());
    for (const QStringList &f : failures)
        QVERIFY2(f.isEmpty(), qPrintable(f.join(QLatin1Char('\n'))));

    const QString total = QString::number(kSeats * kEach);
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM \"IDE\"")), QStringList { total });
    QCOMPARE(column(QStringLiteral("SELECT count(DISTINCT \"Code\") FROM \"IDE\"")), QStringList { total });
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM \"Answer\"")), QStringList { total });
    QCOMPARE(column(QStringLiteral("SELECT count(DISTINCT \"Code\") FROM \"Answer\"")), QStringList { total });
    // Every examinee has an Answer row, and every answer is there as given.
    QCOMPARE(column(QStringLiteral("SELECT count(*) FROM \"IDE\" i JOIN \"Answer\" a ON a.\"Code\" = i.\"Code\"")),
        QStringList { total });
    QStringList wrong;
    QSqlQuery q(Database::connection(Database::File::Examinee));
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM \"Answer\"")));
    while (q.next()) {
        const QString code = q.value(1).toString();
        for (int item = 1; item <= 36; ++item) {
            if (q.value(1 + item).toString() != QString::number((item + code.toInt()) % 6 + 1))
                wrong << code + QLatin1Char('/') + QString::number(item);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestRegistrationServer)
#include "tst_registrationserver.moc"
