// The test window: a click on an option until the next item is painted
// (the answer stored durably on the way), "نتيجه" until the panel shows the
// stored result, "چاپ" until the scoring sheet's preview is shown with its
// page, and opening the window, with 1 and with 100,000 examinees, and with
// 100,000 examinees who left 3.6 million rows in the click log. The anchor,
// measured in the same run: the next item painted by setting the counter,
// which stores nothing.

#include "bench/common/ItemSteps.h"
#include "bench/common/PaintWatch.h"
#include "bench/common/Stats.h"
#include "common/Dialogs.h"
#include "data/AppPaths.h"
#include "data/Database.h"
#include "data/RecordSource.h"
#include "data/Schema.h"
#include "report/ReportPreview.h"
#include "test/scoring/ClickGuard.h"
#include "test/window/HotSpot.h"
#include "test/window/TestWindow.h"
#include "tests/common/Children.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double p95(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(v.size() * 0.95))];
}

// 36 clicks for every examinee before the one under test, in code order as
// the tests were given.
void fillLog(int examinees)
{
    QSqlDatabase db = Database::connection(Database::File::Examinee);
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?), "
        "s(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM s WHERE k < 36) "
        "INSERT INTO AnswerLog (Code, Seq, Item, Choice, LatencyMs, At) "
        "SELECT CAST(i AS TEXT), k, k, k % 6 + 1, 2000 + k * 350, '2026-12-11T09:30:00.000' FROM n, s ORDER BY i, k"));
    q.addBindValue(examinees - 1);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    db.commit();
}

// The floor under every stored click: one row committed durably (rollback
// journal, full sync, as the program's files are), in a file of its own
// beside the examinee file.
std::vector<double> durableCommits(const QString &folder)
{
    std::vector<double> times;
    const QString name = QStringLiteral("bench-commit");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder + QStringLiteral("/commit.db"));
        if (!db.open())
            qFatal("commit file");
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        q.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        q.exec(QStringLiteral("CREATE TABLE t (a INTEGER)"));
        q.exec(QStringLiteral("INSERT INTO t VALUES (0)"));
        QSqlQuery update(db);
        update.prepare(QStringLiteral("UPDATE t SET a = ?"));
        for (int i = 0; i < 35; ++i) {
            QElapsedTimer t;
            t.start();
            db.transaction();
            update.addBindValue(i);
            update.exec();
            db.commit();
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return times;
}

void fill(int examinees)
{
    QSqlDatabase db = Database::connection(Database::File::Examinee);
    db.transaction();
    QSqlQuery ide(db), answer(db);
    ide.prepare(QStringLiteral("INSERT INTO IDE (Code, FName, LName, Sen) VALUES (?, 'علي', 'رضايي', '7')"));
    // Everyone before the examinee under test has answered all items.
    QStringList columns { QStringLiteral("Code") }, marks { QStringLiteral("?") };
    for (int i = 1; i <= 36; ++i) {
        columns << Schema::quoted(QString::number(i));
        marks << QStringLiteral("'%1'").arg(i % 6 + 1);
    }
    answer.prepare(QStringLiteral("INSERT INTO Answer (%1) VALUES (%2)").arg(columns.join(','), marks.join(',')));
    QSqlQuery last(db);
    last.prepare(QStringLiteral("INSERT INTO Answer (Code) VALUES (?)"));
    for (int i = 1; i <= examinees; ++i) {
        ide.addBindValue(QString::number(i));
        ide.exec();
        QSqlQuery &q = i == examinees ? last : answer;
        q.addBindValue(QString::number(i));
        q.exec();
    }
    db.commit();
}

void run(int examinees, bool withLog)
{
    QTemporaryDir dir;
    AppPaths::setProgramDir(dir.path());
    QVector<Schema::NormsRow> norms;
    QString error;
    if (!Schema::readNormsCsv(QStringLiteral(PELORIN_CONTENT_DIR "/norms.csv"), &norms, &error)
        || !Schema::createExamineeFile(AppPaths::examineeDatabase(), norms, &error)
        || !Schema::createThemeFile(AppPaths::themeDatabase(), &error)
        || !QFile::link(QStringLiteral(PELORIN_CONTENT_DIR), AppPaths::contentDir())
        || !Database::open(Database::File::Examinee, &error) || !Database::open(Database::File::Theme, &error))
        qFatal("%s", qPrintable(error));
    fill(examinees);
    if (withLog)
        fillLog(examinees);
    const QString code = QString::number(examinees); // the last row: the longest filter scans

    std::vector<double> clicks, anchors, commits, results, prints, opens;
    for (int round = 0; round < 3; ++round) {
        QWidget main;
        QElapsedTimer t;
        t.start();
        TestWindow window(&main, nullptr);
        if (!window.load(&error))
            qFatal("%s", qPrintable(error));
        child<RecordSource>(&window, "Adodc2")->setFilter(QStringLiteral("code"), code);
        child<QLabel>(&window, "Lblkey")->setText(code);
        window.show();
        window.activate();
        opens.push_back(t.nsecsElapsed() / 1e6);
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the test window was not exposed");

        MeasureItemSteps(window, &anchors, &clicks);
        PaintWatch watch;
        const std::vector<double> bare = durableCommits(dir.path());
        commits.insert(commits.end(), bare.begin(), bare.end());
        for (int press = 0; press < 3; ++press) {
            child<QFrame>(&window, "Frame2")->hide();
            QCoreApplication::processEvents();
            watch.arm(child<QLabel>(&window, "Lblhoosh"));
            t.restart();
            QTest::mouseClick(child<QPushButton>(&window, "Command4"), Qt::LeftButton);
            watch.wait();
            results.push_back(t.nsecsElapsed() / 1e6);
        }
        for (int press = 0; press < 3; ++press) {
            t.restart();
            QTest::mouseClick(child<QPushButton>(&window, "Command8"), Qt::LeftButton);
            ReportPreview *preview = window.findChild<ReportPreview *>();
            while (!preview || preview->pageCount() == 0) {
                QCoreApplication::processEvents();
                preview = window.findChild<ReportPreview *>();
            }
            preview->grab(); // the window as it is first painted
            prints.push_back(t.nsecsElapsed() / 1e6);
            delete preview;
        }
    }
    QSqlQuery rows(Database::connection(Database::File::Examinee));
    rows.exec(QStringLiteral("SELECT COUNT(*) FROM AnswerLog"));
    rows.next();
    std::printf(
        "%7d examinees, %7lld log rows: open test window median %.1f ms; click to next item painted (log row "
        "included) median %.2f ms, p95 %.2f, max %.2f; anchor, next item painted without a store median %.2f ms, "
        "p95 %.2f; one bare durable commit median %.2f ms, p95 %.2f; result to panel painted median %.1f ms; print to "
        "sheet preview shown median %.0f ms (max %.0f)\n",
        examinees, rows.value(0).toLongLong(), median(opens), median(clicks), p95(clicks),
        *std::max_element(clicks.begin(), clicks.end()), median(anchors), p95(anchors), median(commits), p95(commits),
        median(results), median(prints), *std::max_element(prints.begin(), prints.end()));
    rows.finish();
    std::fflush(stdout);
    Database::closeAll();
    AppPaths::setProgramDir(QString());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialogs::setTestMode(true);
    ClickGuard::setInterval(0); // the clicks follow each other at once
    run(1, false);
    run(100000, false);
    run(100000, true);
    return 0;
}
