#include "PgServer.h"
#include "ServerProgram.h"
#include "common/Dialogs.h"
#include "data/AnswerLog.h"
#include "data/DataTexts.h"
#include "data/RecordSource.h"
#include "test/scoring/ClickGuard.h"
#include "test/window/HotSpot.h"
#include "test/window/TestWindow.h"
#include "tests/common/Children.h"

#include <QApplication>
#include <QLabel>
#include <QSqlQuery>
#include <QTest>

namespace {

const QString kCode = QStringLiteral("Code");

QString storedAnswer(int item)
{
    QSqlQuery q(Database::connection(Database::File::Examinee));
    if (!q.exec(QStringLiteral("SELECT \"%1\" FROM \"Answer\" WHERE \"Code\" = '07'").arg(item)) || !q.next())
        return QStringLiteral("<no row>");
    return q.value(0).toString();
}

} // namespace

class TestTestWindowServer : public QObject
{
    Q_OBJECT

    PgServer m_server;

private Q_SLOTS:
    void serverStoppedDuringATest();
};

// The click that meets a stopped server is said so and not recorded; once
// the server is back, the next click connects again and the test goes on.
void TestTestWindowServer::serverStoppedDuringATest()
{
    Dialogs::setTestMode(true);
    ClickGuard::setInterval(0);
    ServerProgram program(m_server.freshDatabase());
    QString error;
    QVERIFY2(program.openAll(&error), qPrintable(error));
    {
        RecordSource ide, answer;
        QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE")));
        QVERIFY(answer.open(Database::File::Examinee, QStringLiteral("Answer")));
        ide.addNew();
        ide.setField(kCode, QStringLiteral("07"));
        ide.setField(QStringLiteral("Sen"), QStringLiteral("7"));
        QVERIFY(ide.update());
        answer.addNew();
        answer.setField(kCode, QStringLiteral("07"));
        QVERIFY(answer.update());
    }
    ClinicValues clinic;
    QWidget main;
    auto *window = new TestWindow(&main, &clinic);
    QVERIFY2(window->load(QStringLiteral("07"), &error), qPrintable(error));
    child<RecordSource>(window, "Adodc2")->setFilter(kCode, QStringLiteral("07"));
    child<QLabel>(window, "Lblkey")->setText(QStringLiteral("07"));
    window->show();
    window->activate();
    window->StartTest();
    const auto click = [window](int item, int option) {
        HotSpot *spot = child<HotSpot>(window, QStringLiteral("Lbl%1_%2").arg(option).arg(item));
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, spot->mapTo(window, spot->rect().center()));
    };
    click(1, 2);
    QCOMPARE(window->visibleItem(), 2);
    QCOMPARE(storedAnswer(1), QStringLiteral("2"));
    Dialogs::takeLog();

    QVERIFY(m_server.stop());
    click(2, 6);
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().text, DataTexts::serverLost);
    QCOMPARE(window->visibleItem(), 2);
    QCOMPARE(child<QLabel>(window, "Lblscore_2")->text(), QStringLiteral("0")); // nothing shown that is not stored

    QVERIFY(m_server.start());
    click(2, 6);
    QVERIFY(Dialogs::takeLog().isEmpty());
    QCOMPARE(window->visibleItem(), 3);
    QCOMPARE(child<QLabel>(window, "Lblscore_2")->text(), QStringLiteral("6"));
    QCOMPARE(storedAnswer(1), QStringLiteral("2"));
    QCOMPARE(storedAnswer(2), QStringLiteral("6"));
    const QVector<AnswerLog::Row> rows
        = AnswerLog::read(Database::connection(Database::File::Examinee), QStringLiteral("07"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1].click.item, 2);
    QCOMPARE(rows[1].click.choice, 6);
    delete window;
    ClickGuard::setInterval(ClickGuard::kDefaultMs);
}

QTEST_MAIN(TestTestWindowServer)
#include "tst_testwindowserver.moc"
