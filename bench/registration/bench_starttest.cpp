// Starting a test by code: from Enter in the code box (the main window's
// "شروع" clicked, the code answered) until the test window's first frame is
// painted, with 10 and with 100,000 examinees. The anchor, measured in the
// same run and alternated with the starts: the whole start of the separate
// empty Qt program bench_emptywindow, until its first frame is painted.
//
// The first start of a test over a database pays for SQLite's page cache and
// for whatever the main window has not yet done after its first frame
// (cold); the later ones find them (warm). The first start is made 3 s after
// the main window shows (a user's first click on "شروع" and a typed code),
// and once 0.2 s after it.
//
//   bench_starttest [rounds]   (offscreen unless QT_QPA_PLATFORM says otherwise)

#include "BenchFolder.h"
#include "ChildStart.h"
#include "Handovers.h"
#include "bench/common/Stats.h"
#include "common/Dialogs.h"
#include "mainwindow/MainWindow.h"
#include "test/window/TestWindow.h"
#include "tests/common/Children.h"
#include "ui/WrapButton.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

/// Notes the first paint of the test window, wherever in the start it comes.
class TestWindowPainted : public QObject
{
public:
    TestWindowPainted() { qApp->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<TestWindow *>(watched))
            painted = true;
        return false;
    }
};

struct Figures
{
    double cold = 0;
    std::vector<double> warm;
};

QByteArray anchorProgram()
{
    return QFile::encodeName(QCoreApplication::applicationDirPath()) + "/../anchor/bench_emptywindow";
}

/// The empty Qt program's whole start, from spawn to its first frame.
double anchorStart()
{
    const ChildStart c = startChild({ anchorProgram(), "--say-shown" }, "/tmp", {}, saysShown);
    if (c.wallMs < 0)
        qFatal("bench_emptywindow did not show");
    return c.wallMs;
}

/// The program's main window over \a examinees examinees, left alone for
/// \a settleMs; test starts by the last code, each alternated with a start of
/// the empty program.
Figures run(int examinees, int rounds, int settleMs, Figures *anchor)
{
    BenchFolder folder(examinees);
    if (!QFile::link(QStringLiteral(PELORIN_CONTENT_DIR), AppPaths::contentDir()))
        std::exit(1);
    Database::closeAll(); // as at a start of the program: nothing read yet
    MainWindow *main = OpenMainWindow();
    if (!main || !QTest::qWaitForWindowExposed(main))
        qFatal("no main window");
    QTest::qWait(settleMs);
    const QString code = QString::number(examinees);
    Figures f;
    for (int round = 0; round < rounds; ++round) {
        const double a = anchorStart();
        if (anchor) {
            if (anchor->cold == 0)
                anchor->cold = a;
            else
                anchor->warm.push_back(a);
        }
        Dialogs::setNextInput(code);
        Dialogs::setNextAnswer(QMessageBox::Yes); // a test again over the stored answers
        TestWindowPainted watch;
        QElapsedTimer t;
        t.start();
        child<WrapButton>(main, "Command3")->click();
        while (!watch.painted && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = t.nsecsElapsed() / 1e6;
        TestWindow *window = OpenTestWindow();
        if (!window || !watch.painted) {
            for (const Dialogs::Shown &box : Dialogs::takeLog())
                std::fprintf(stderr, "%s: %s\n", qPrintable(box.title), qPrintable(box.text));
            qFatal("no test window for %s", qPrintable(code));
        }
        (round == 0 ? f.cold : f.warm.emplace_back()) = ms;
        QTest::qWait(100); // the pictures read after the first frame
        window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Dialogs::takeLog();
    delete main;
    Database::closeAll();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setTestMode(true);
    const int rounds = argc >= 2 ? std::max(3, atoi(argv[1])) : 8;
    const QByteArray loadBefore = loadAverage();
    Figures anchor;
    const Figures early = run(10, rounds, 200, &anchor);
    const Figures small = run(10, rounds, 3000, &anchor);
    const Figures large = run(100000, rounds, 3000, &anchor);
    const double a = median(anchor.warm);
    std::printf("start a test by code, Enter to the test window's first frame; load before %s, after %s\n",
        loadBefore.constData(), loadAverage().constData());
    std::printf("  anchor, empty Qt program's whole start: first %7.1f ms, median of %zu %7.1f ms\n", anchor.cold,
        anchor.warm.size(), a);
    std::printf("  10 examinees, Enter 0.2 s after the main window shows: cold %7.1f ms = %.2f x anchor\n", early.cold,
        early.cold / a);
    std::printf("  Enter 3 s after the main window shows:\n");
    for (const auto &[n, f] : { std::pair { 10, small }, std::pair { 100000, large } })
        std::printf("  %7d examinees: cold %7.1f ms = %.2f x anchor, warm median %7.1f ms = %.2f x anchor (target at "
                    "most 3)\n",
            n, f.cold, f.cold / a, median(f.warm), median(f.warm) / a);
    std::printf("  ratio 100,000 / 10: cold %.2f, warm %.2f (target at most 1.5)\n", large.cold / small.cold,
        median(large.warm) / median(small.warm));
    return 0;
}
