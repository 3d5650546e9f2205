// Pelorin on a PostgreSQL server on the same computer, started by the bench
// (Debian's postgresql, commits waiting for the disk as a clinic runs it):
//  - a click on an option until the next item is painted, with 100,000
//    examinees; anchor: the next item painted by setting the counter, which
//    stores nothing;
//  - starting a test by code, Enter to the test window shown, with 100,000
//    examinees; anchor: the same with 10;
//  - 8 seats (threads, connections of their own) registering 500 examinees
//    each; anchor: one seat registering 500.
//
//   bench_server   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "CompleteForm.h"
#include "Handovers.h"
#include "PgServer.h"
#include "ServerProgram.h"
#include "bench/common/ItemSteps.h"
#include "bench/common/PaintWatch.h"
#include "bench/common/Stats.h"
#include "common/Dialogs.h"
#include "data/RecordSource.h"
#include "data/Schema.h"
#include "data/SqlFailure.h"
#include "mainwindow/registration/Registration.h"
#include "test/scoring/ClickGuard.h"
#include "test/window/HotSpot.h"
#include "test/window/TestWindow.h"
#include "tests/common/Children.h"
#include "ui/ClinicValues.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Any SQL failure ends the bench with the driver's message, so fill() and the log deletes in
// main() check nothing themselves.
void exec(const QString &sql)
{
    QSqlQuery q(Database::connection(Database::File::Examinee));
    if (!q.exec(sql))
        qFatal("%s", qPrintable(SqlFailureText(q.lastError())));
}

// Examinees 1..n, every one but the last with all 36 answers.
void fill(int n)
{
    // generate_series gives the codes 1..n as text; every examinee has the same names and the same
    // value in Sen.
    exec(QStringLiteral("INSERT INTO \"IDE\" (\"Code\", \"FName\", \"LName\", \"Sen\") "
                        "SELECT i::text, 'علي', 'رضايي', '7' FROM generate_series(1, %1) i")
             .arg(n));
    QStringList columns, values;
    for (int i = 1; i <= 36; ++i) {
        // The answer for column i is i % 6 + 1: column 1 gets '2', column 5 gets '6', column 6
        // gets '1', so the answers cycle through 2..6 and 1.
        columns << Schema::quoted(QString::number(i));
        values << QStringLiteral("'%1'").arg(i % 6 + 1);
    }
    // The first arg() fills %1 and %2 with the column and value lists; the second fills %3 with n
    // - 1, so only codes 1..n-1 get all 36 answers.
    exec(QStringLiteral("INSERT INTO \"Answer\" (\"Code\", %1) SELECT i::text, %2 FROM generate_series(1, %3) i")
             .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')))
             .arg(n - 1));
    // The last code gets an Answer row with no answers; the codes started and clicked below, "10"
    // and "100000", are these last examinees.
    exec(QStringLiteral("INSERT INTO \"Answer\" (\"Code\") VALUES ('%1')").arg(n));
    // ANALYZE gives the planner statistics on the freshly filled tables before anything is timed.
    exec(QStringLiteral("ANALYZE"));
}

// Appends five figures to times (six rounds, the first dropped) and returns the median of
// everything in times.
double startTestByCode(const QString &code, std::vector<double> *times)
{
    QWidget mainWindow;
    ClinicValues clinic;
    RecordSource Adodc1;
    QString error;
    // A single record source over IDE keyed by Code, opened once and handed to every start.
    if (!OpenRecordSources({ { &Adodc1, Database::File::Examinee, "IDE", "Code", QString() } }, &error))
        qFatal("%s", qPrintable(error));
    for (int round = 0; round < 6; ++round) {
        Dialogs::setNextInput(code);
        QElapsedTimer t;
        t.start();
        StartTestByCode(&mainWindow, &Adodc1, &clinic);
        TestWindow *window = OpenTestWindow();
        // Without a test window, the dialogs logged in test mode are printed first, so the message
        // that stopped the start is seen.
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            for (const Dialogs::Shown &box : Dialogs::takeLog())
                std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
            qFatal("no test window for %s", qPrintable(code));
        }
        if (round > 0) // the first pays the program's own first-time costs
            times->push_back(t.nsecsElapsed() / 1e6);
        window->close();
        // Deferred deletes run here, so the window closed in this round is gone before the next
        // start.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Dialogs::takeLog();
    return median(*times);
}

void clicks(const QString &code, std::vector<double> *clicks, std::vector<double> *anchors)
{
    QWidget main;
    QString error;
    TestWindow window(&main, nullptr);
    if (!window.load(code, &error))
        qFatal("%s", qPrintable(error));
    // The window is set up directly rather than by a start by code: its Adodc2 is filtered to the
    // code and Lblkey shows the code.
    child<RecordSource>(&window, "Adodc2")->setFilter(QStringLiteral("code"), code);
    child<QLabel>(&window, "Lblkey")->setText(code);
    window.show();
    window.activate();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the test window was not exposed");
    MeasureItemSteps(window, anchors, clicks);
    // Any dialog logged during the steps ends the bench as a click that was not stored.
    if (!Dialogs::takeLog().isEmpty())
        qFatal("a click was not stored");
}

// \a seats threads each registering \a each examinees with codes of their
// own range, as the panel's save does; the wall time in ms.
double registrations(int seats, int each, int firstCode)
{
    // Atomic because every seat's thread writes it; each seat's loop also stops once any seat has
    // failed.
    std::atomic<int> failed = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    QElapsedTimer t;
    t.start();
    for (int s = 0; s < seats; ++s) {
        // s is captured by value since the loop goes on to change it. Seat s saves codes firstCode
        // + s * each + n; with eight seats of 500 from 300001, seat 0 saves 300001..300500 and
        // seat 7 saves 303501..304000.
        threads.emplace_back(QThread::create([&, s] {
            RecordSource Adodc1, Adodc2, Adodc3;
            if (!OpenRecordSources({ { &Adodc1, Database::File::Examinee, "IDE", "Code", QString() },
                                       { &Adodc2, Database::File::Examinee, "IDE", "Code", QString() },
                                       { &Adodc3, Database::File::Examinee, "Answer", "Code", QString() } },
                    nullptr))
                ++failed;
            for (int n = 0; n < each && !failed; ++n) {
                const QString code = QString::number(firstCode + s * each + n);
                if (SaveRegistration(completeForm(code), &Adodc1, &Adodc2, &Adodc3, nullptr) != SaveOutcome::Saved)
                    ++failed;
            }
            // Called inside the seat's thread, after its last save and before the thread ends.
            Database::closeAll();
        }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        thread->wait();
    if (failed)
        qFatal("a registration failed");
    // The wall time spans the creation of all threads to the end of the last one.
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setTestMode(true);
    ClickGuard::setInterval(0);
    PgServer server(true);

    std::vector<double> small, large;
    {
        // The block ends this program over the 10-examinee database before the 100,000-examinee
        // database is opened.
        ServerProgram program(server.freshDatabase());
        QString error;
        if (!program.openAll(&error))
            qFatal("%s", qPrintable(error));
        fill(10);
        startTestByCode(QStringLiteral("10"), &small);
    }
    ServerProgram program(server.freshDatabase());
    QString error;
    if (!program.openAll(&error))
        qFatal("%s", qPrintable(error));
    fill(100000);
    startTestByCode(QStringLiteral("100000"), &large);
    std::printf("start a test by code on the server, Enter to the test window shown: 100,000 examinees median %.1f "
                "ms (target < 300); anchor, 10 examinees median %.1f ms\n",
        median(large), median(small));
    std::fflush(stdout);

    std::vector<double> clicked, anchors;
    // The log is emptied before each of the three rounds; each round adds 35 clicks and 35
    // anchors, so the median and max below cover 105 figures each.
    for (int round = 0; round < 3; ++round) {
        exec(QStringLiteral("DELETE FROM \"AnswerLog\""));
        clicks(QStringLiteral("100000"), &clicked, &anchors);
    }
    std::printf("click to next item painted (stored on the server, log row included), 100,000 examinees: median %.2f "
                "ms (target < 16), max %.2f; anchor, next item painted without a store median %.2f ms\n",
        median(clicked), *std::max_element(clicked.begin(), clicked.end()), median(anchors));
    std::fflush(stdout);

    // The single seat runs first as the anchor; its codes 200001..200500 meet neither the eight
    // seats' range nor the filled codes 1..100000.
    const double one = registrations(1, 500, 200001);
    const double eight = registrations(8, 500, 300001);
    std::printf("registrations: 8 seats x 500 in %.1f s (target < 60); anchor, 1 seat x 500 in %.1f s\n", eight / 1000,
        one / 1000);
    return 0;
}
