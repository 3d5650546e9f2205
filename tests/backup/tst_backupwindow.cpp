/*
 * Tests the backup window and CopyBackupFile with Dialogs in test mode, so message boxes and file
 * dialogs are logged instead of shown, and their answers come from setNextAnswer and setNextFile.
 * init installs a ProgramEnd handler that only counts into m_ended, and cleanup removes it,
 * unfixes the clock and leaves test mode, so no test sees another's state. takeMessages drains the
 * dialog log into strings that box() builds the same way, so whole sequences of boxes compare in
 * one QCOMPARE. Data rows choose a path kind, the user's answer and the expected boxes; file
 * digests then show which file, if any, was overwritten.
 */
#include "BackupFixtures.h"
#include "backup/BackupWindow.h"
#include "backup/CopyBackupFile.h"
#include "backup/ProgramEnd.h"
#include "calendar/Clock.h"
#include "common/Dialogs.h"
#include "data/DataTexts.h"
#include "tests/common/Children.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace BackupFixtures;

namespace {

namespace Text {
const QString title = QStringLiteral("Pelorin");
const QString error = QStringLiteral("خطا");
const QString backupPathEmpty = QStringLiteral("لطفا مسير تهيه نسخه پشتيبان را وارد کنيد");
const QString replaceQuestion
    = QStringLiteral("فايل پشتيباني با اين نام قبلا ايجاد شده آيا ميخواهيد اين فايل را جايگزين کنيد؟");
const QString backupDone = QStringLiteral("نسخه پشتيبان تهيه گرديد");
const QString backupNotDone = QStringLiteral("عدم موفقيت در تهيه نسخه پشتيبان");
const QString restorePathEmpty = QStringLiteral("لطفا مسير فايل مربوطه را وارد کنيد");
const QString restoreQuestion = QStringLiteral("آيا ميخواهيد اطلاعات را بازيابي کنيد؟");
const QString restoreDone = QStringLiteral("بازيابي اطلاعات انجام شد");
const QString restoreNotDone = QStringLiteral("عدم موفقيت در بازيابي اطلاعات ");
const QString copyFailed = QStringLiteral("اشکال در ايجاد نسخه پشتيباني") + QStringLiteral("\r\n");
const QString example = QStringLiteral("Pelorinدر تاريخ1401.7.28 ساعت)9.05).mdbB");
} // namespace Text

// One shown box as "title | icon | buttons | text" for whole-sequence compares.
QString describe(const Dialogs::Shown &s)
{
    // Icon and button flags are printed as integers, so a mismatch shows up as a differing number
    // in the failure output.
    return QStringLiteral("%1 | %2 | %3 | %4").arg(s.title).arg(int(s.icon)).arg(int(s.buttons)).arg(s.text);
}

// Builds the expected string by wrapping the parts in a Shown of kind "message" and sending it
// through describe, so expected and actual strings share one format; the two trailing fields stay
// empty because describe never reads them.
QString box(const QString &title, Dialogs::Icon icon, QMessageBox::StandardButtons buttons, const QString &text)
{
    return describe(Dialogs::Shown { QStringLiteral("message"), title, text, buttons, icon, {}, {} });
}

// Taking the log also clears it, so each call sees only the dialogs opened since the previous one.
QStringList takeMessages()
{
    QStringList out;
    for (const Dialogs::Shown &s : Dialogs::takeLog())
        out << (s.kind == QLatin1String("message") ? describe(s) : s.kind);
    return out;
}

// The file given to the backup or restore path box: none, one not yet there, one twice the
// database's size, one in a folder that doesn't exist, a backup from makeGoodBackup, or noise.
enum class Path { Empty, NewFile, ExistingLarger, MissingFolder, GoodBackup, RandomBytes };

} // namespace

// Needed so Path can be a QTest column type in addColumn<Path> and QFETCH.
Q_DECLARE_METATYPE(Path)

class TestBackupWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void copyFailureSaysWhyInPersian_data();
    void copyFailureSaysWhyInPersian();
    void copyLetsTheInterfaceRun();
    void backupAndRestore_data();
    void backupAndRestore();
    void holdersAndProposedName();
    void fileDialogsShareOneName();
    void everyWayOutEndsTheProgram();
    void noSecondCopyWhileOneRuns();

private:
    // How many times the ProgramEnd handler fired in the current test; each successful copy and
    // each way out of a window adds one.
    int m_ended = 0;
};

void TestBackupWindow::init()
{
    // Test mode must be on before any window is built, otherwise a box would block the run waiting
    // for a click.
    Dialogs::setTestMode(true);
    m_ended = 0;
    // The handler counts instead of ending the process, so one test can observe several program
    // ends.
    ProgramEnd::setHandler([this] { ++m_ended; });
}

void TestBackupWindow::cleanup()
{
    ProgramEnd::setHandler({});
    // Passes a null QDateTime so a time fixed by a clock test does not carry into the next test.
    Clock::setFixed(QDateTime());
    Dialogs::setTestMode(false);
}

void TestBackupWindow::copyFailureSaysWhyInPersian_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("smallDisk");
    QTest::addColumn<QString>("reason"); // <dir>: the test's folder

    QTest::newRow("unreadable source") << "missing.mdb"
                                       << "copy.mdbB" << false << DataTexts::notFound.arg("<dir>/missing.mdb");
    QTest::newRow("unwritable destination") << "DBres.mdb"
                                            << "gone/copy.mdbB" << false << DataTexts::folderNotFound.arg("<dir>/gone");
    // Only this row needs a real full file system, flagged by smallDisk.
    QTest::newRow("disk full") << "DBres.mdb"
                               << "small/copy.mdbB" << true << DataTexts::diskFull;
}

// The copy message keeps its words and adds what happened, in Persian.
void TestBackupWindow::copyFailureSaysWhyInPersian()
{
    QFETCH(QString, source);
    QFETCH(QString, destination);
    QFETCH(bool, smallDisk);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    // Only rows whose source is DBres.mdb read this file; missing.mdb is never created, so the
    // first row fails on reading.
    writeFile(dir.filePath(QStringLiteral("DBres.mdb")), randomBytes(300000));
    std::unique_ptr<SmallDisk> small;
    if (smallDisk) {
        small = std::make_unique<SmallDisk>(dir.filePath(QStringLiteral("small")), SmallDisk::Kind::Full);
        // SmallDisk reports not ready when it cannot set up its own file system; the row is then
        // skipped rather than failed.
        if (!small->ready())
            QSKIP("a full disk needs a file system of its own: run as root");
    }
    // CopyBackupFile returns false on failure, and the message it showed is checked afterwards.
    QVERIFY(!CopyBackupFile(dir.filePath(source), dir.filePath(destination)));
    // Native separators, because the message shows the path the way the platform writes it.
    reason.replace(QStringLiteral("<dir>"), QDir::toNativeSeparators(dir.path()));
    // Exactly one critical box: copyFailed, which ends in CR LF, followed by the row's reason.
    QCOMPARE(takeMessages(),
        QStringList { box(Text::title, Dialogs::Icon::Critical, QMessageBox::Ok, Text::copyFailed + reason) });
}

void TestBackupWindow::copyLetsTheInterfaceRun()
{
    QTemporaryDir dir;
    const QByteArray bytes = randomBytes(3 * 4048);
    writeFile(dir.filePath(QStringLiteral("DBres.mdb")), bytes);
    bool ran = false;
    // Posted before the copy starts, so it can only run if the event loop is entered.
    QMetaObject::invokeMethod(
        this, [&] { ran = true; }, Qt::QueuedConnection);
    QVERIFY(CopyBackupFile(dir.filePath(QStringLiteral("DBres.mdb")), dir.filePath(QStringLiteral("copy.mdbB"))));
    // ran being true as soon as CopyBackupFile returns proves the copy processes events while it
    // works.
    QVERIFY(ran);
    QVERIFY(readFile(dir.filePath(QStringLiteral("copy.mdbB"))) == bytes);
    // A successful copy shows no box.
    QCOMPARE(takeMessages(), QStringList());
}

void TestBackupWindow::backupAndRestore_data()
{
    // answer 0 means no prepared answer; "refused" as the last message stands for a warning whose
    // text depends on the file; ended says whether ProgramEnd fired.
    QTest::addColumn<bool>("restoring");
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("ended");

    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    const QString replace = box(Text::title, Dialogs::Icon::None, yesNo, Text::replaceQuestion);
    const QString ask = box(Text::title, Dialogs::Icon::None, yesNo, Text::restoreQuestion);
    const QString backedUp = box(Text::title, Dialogs::Icon::None, QMessageBox::Ok, Text::backupDone);
    const QString restored = box(Text::title, Dialogs::Icon::None, QMessageBox::Ok, Text::restoreDone);

    QTest::newRow("backup, empty path") << false << Path::Empty << 0
                                        << QStringList { box(Text::error, Dialogs::Icon::Warning, QMessageBox::Ok,
                                               Text::backupPathEmpty) }
                                        << false;
    QTest::newRow("backup to a new file") << false << Path::NewFile << 0 << QStringList { backedUp } << true;
    // An existing target is only overwritten after the replace question gets Yes.
    QTest::newRow("backup over a larger file, Yes")
        << false << Path::ExistingLarger << int(QMessageBox::Yes) << QStringList { replace, backedUp } << true;
    // No leaves the target alone, reports backupNotDone with an Information icon and does not end
    // the program.
    QTest::newRow("backup over a file, No")
        << false << Path::ExistingLarger << int(QMessageBox::No)
        << QStringList { replace, box(Text::title, Dialogs::Icon::Information, QMessageBox::Ok, Text::backupNotDone) }
        << false;
    // No question is asked for a path that doesn't exist yet; the copy itself fails and reports
    // the missing folder.
    QTest::newRow("backup into a missing folder")
        << false << Path::MissingFolder << 0
        << QStringList { box(Text::title, Dialogs::Icon::Critical, QMessageBox::Ok,
               Text::copyFailed + DataTexts::folderNotFound.arg("<dir>/gone")) }
        << false;
    QTest::newRow("restore, empty path") << true << Path::Empty << 0
                                         << QStringList { box(Text::error, Dialogs::Icon::Warning, QMessageBox::Ok,
                                                Text::restorePathEmpty) }
                                         << false;
    QTest::newRow("restore, No") << true << Path::GoodBackup << int(QMessageBox::No)
                                 << QStringList { ask,
                                        box(Text::title, Dialogs::Icon::None, QMessageBox::Ok, Text::restoreNotDone) }
                                 << false;
    QTest::newRow("restore a good backup")
        << true << Path::GoodBackup << int(QMessageBox::Yes) << QStringList { ask, restored } << true;
    // Yes is given, but the noise file is refused after the question, so nothing is copied.
    QTest::newRow("restore random bytes") << true << Path::RandomBytes << int(QMessageBox::Yes)
                                          << QStringList { ask, QStringLiteral("refused") } << false;
}

void TestBackupWindow::backupAndRestore()
{
    QFETCH(bool, restoring);
    QFETCH(Path, path);
    QFETCH(int, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, ended);

    ProgramFolder folder;
    QVERIFY(folder.openAll());
    // Gives the examinee database a row, so its digest differs from any other file's.
    addExaminee(QStringLiteral("101"), QStringLiteral("Karimi"));
    QString file;
    switch (path) {
    case Path::Empty:
        break;
    case Path::NewFile:
        file = folder.dir.filePath(QStringLiteral("new.mdbB"));
        break;
    case Path::ExistingLarger:
        file = folder.dir.filePath(QStringLiteral("old.mdbB"));
        // Twice the database size, so overwriting has to shrink the file; the digest check at 259
        // catches leftover bytes.
        writeFile(file, randomBytes(QFileInfo(AppPaths::examineeDatabase()).size() * 2));
        break;
    case Path::MissingFolder:
        file = folder.dir.filePath(QStringLiteral("gone/new.mdbB"));
        break;
    case Path::GoodBackup:
        file = folder.dir.filePath(QStringLiteral("good.mdbB"));
        makeGoodBackup(file);
        break;
    case Path::RandomBytes:
        file = folder.dir.filePath(QStringLiteral("noise.mdbB"));
        writeFile(file, randomBytes(9000));
        break;
    }
    const QByteArray database = digest(AppPaths::examineeDatabase());
    // No digest is taken for the empty path, since there is no file to read.
    const QByteArray chosen = file.isEmpty() ? QByteArray() : digest(file);
    // With answer 0 no answer is prepared, in rows where no question is expected.
    if (answer)
        Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));

    BackupWindow window;
    window.show();
    (restoring ? child<QLineEdit>(&window, "Text2") : child<QLineEdit>(&window, "Text1"))->setText(file);
    restoring ? window.restore() : window.backup();

    QStringList shown = takeMessages();
    messages.replaceInStrings(QStringLiteral("<dir>"), QDir::toNativeSeparators(folder.dir.path()));
    // The refusal text carries a reason specific to the file, so only its leading part and the
    // file name after CR LF are checked.
    if (messages.last() == QLatin1String("refused")) {
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.last().startsWith(box(Text::error, Dialogs::Icon::Warning, QMessageBox::Ok, QString())),
            qPrintable(shown.last()));
        QVERIFY(shown.last().contains(QStringLiteral("\r\nnoise.mdbB: ")));
        // Both placeholder and real box are dropped, so the remaining boxes still compare exactly.
        shown.removeLast();
        messages.removeLast();
    }
    QCOMPARE(shown, messages);
    QCOMPARE(m_ended, ended ? 1 : 0);

    // In these rows the program ends exactly when the copy ran, so ended doubles as the copied
    // flag.
    const bool copied = ended;
    if (copied) // the copy ran with every connection closed
        QVERIFY(!QSqlDatabase::contains(Database::connectionName(Database::File::Examinee)));
    // Restore replaces the database with the chosen file only when it copied; otherwise the
    // database stays as it was.
    if (restoring)
        QCOMPARE(digest(AppPaths::examineeDatabase()), copied ? chosen : database);
    else {
        // Backup never changes the database; its target becomes the database when copied and
        // otherwise keeps its earlier content.
        QCOMPARE(digest(AppPaths::examineeDatabase()), database);
        if (!file.isEmpty())
            QCOMPARE(digest(file), copied ? database : chosen);
    }
    // Whatever the outcome, the buttons disabled during a copy are enabled again.
    QVERIFY(child<QPushButton>(&window, "VisualButtonEx2")->isEnabled()
        && child<QPushButton>(&window, "VisualButtonEx3")->isEnabled()
        && child<QPushButton>(&window, "Command1")->isEnabled());
}

void TestBackupWindow::holdersAndProposedName()
{
    // A fixed clock makes the hidden date and time holders and the proposed name predictable.
    Clock::setFixed(QDateTime(QDate(2022, 10, 20), QTime(9, 5))); // 28 Mehr 1401
    BackupWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("Frmbackup"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Back up ...  Reastor"));
    QCOMPARE(window.pos(), QPoint(156, 51));
    // Label1 and Label3 hold the date and Label2 the time; all three stay hidden and only feed the
    // proposed name.
    QCOMPARE(child<QLabel>(&window, "Label1")->text(), QStringLiteral("1401.7.28"));
    QCOMPARE(child<QLabel>(&window, "Label3")->text(), QStringLiteral("1401.7.28"));
    QCOMPARE(child<QLabel>(&window, "Label2")->text(), QStringLiteral("9.05"));
    QVERIFY(child<QLabel>(&window, "Label1")->isHidden() && child<QLabel>(&window, "Label2")->isHidden()
        && child<QLabel>(&window, "Label3")->isHidden());
    // Text::example is the name these holders produce at the fixed time.
    QCOMPARE(window.proposedName(), Text::example);

    // The clock holder follows the time; the date holders stay as loaded.
    QVERIFY(child<QTimer>(&window, "Timer1")->isActive());
    QCOMPARE(child<QTimer>(&window, "Timer1")->interval(), 1000);
    // The new time is a day later, but only the clock holder follows it.
    Clock::setFixed(QDateTime(QDate(2022, 10, 21), QTime(10, 7)));
    window.clockTick();
    QCOMPARE(child<QLabel>(&window, "Label2")->text(), QStringLiteral("10.07"));
    // chopped(10) drops "9.05).mdbB", which is 10 characters, and "10.07).mdbB" is added; the date
    // part keeps the loaded date.
    QCOMPARE(window.proposedName(), Text::example.chopped(10) + QStringLiteral("10.07).mdbB"));
}

void TestBackupWindow::fileDialogsShareOneName()
{
    ProgramFolder folder;
    Clock::setFixed(QDateTime(QDate(2022, 10, 20), QTime(9, 5)));
    BackupWindow window;
    const QString back = AppPaths::backupDir();
    const QString filter = QStringLiteral("Database Backup (*.mdbB)");

    // Cancelled save dialog: the proposed name, without folder.
    window.chooseBackupFile();
    QList<Dialogs::Shown> log = Dialogs::takeLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].kind, QStringLiteral("save"));
    // The save dialog is offered the proposed name inside the backup folder.
    QCOMPARE(log[0].dir, QDir(back).filePath(Text::example));
    QCOMPARE(log[0].filter, filter);
    // A cancelled save dialog still leaves the proposed name in Text1, without its folder.
    QCOMPARE(child<QLineEdit>(&window, "Text1")->text(), Text::example);

    // The open dialog starts in Back; cancelled, it leaves the last name.
    window.chooseRestoreFile();
    log = Dialogs::takeLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].kind, QStringLiteral("open"));
    QCOMPARE(log[0].dir, back);
    QCOMPARE(log[0].filter, filter);
    // Text2 shows the same name as Text1, so the two dialogs share one name.
    QCOMPARE(child<QLineEdit>(&window, "Text2")->text(), Text::example);

    const QString chosen = QDir(back).filePath(QStringLiteral("clinic.mdbB"));
    // The next file dialog returns this path as if the user had picked it.
    Dialogs::setNextFile(chosen);
    window.chooseRestoreFile();
    QCOMPARE(child<QLineEdit>(&window, "Text2")->text(), chosen);
    Dialogs::setNextFile(QDir(back).filePath(QStringLiteral("today.mdbB")));
    window.chooseBackupFile();
    QCOMPARE(child<QLineEdit>(&window, "Text1")->text(), QDir(back).filePath(QStringLiteral("today.mdbB")));
    // Choosing a backup file does not change a restore path already chosen.
    QCOMPARE(child<QLineEdit>(&window, "Text2")->text(), chosen);
}

void TestBackupWindow::everyWayOutEndsTheProgram()
{
    BackupWindow window;
    window.show();
    // Clicking Command1 ends the program once; because the handler only counts, the window is
    // still there to be closed.
    QTest::mouseClick(child<QPushButton>(&window, "Command1"), Qt::LeftButton);
    QCOMPARE(m_ended, 1);
    window.close();
    // Closing the window is a second way out and ends the program again.
    QCOMPARE(m_ended, 2);
}

void TestBackupWindow::noSecondCopyWhileOneRuns()
{
    ProgramFolder folder;
    QVERIFY(folder.openAll());
    BackupWindow window;
    window.show();
    // Both boxes name the same file, so any second backup or restore would touch the file being
    // written.
    child<QLineEdit>(&window, "Text1")->setText(folder.dir.filePath(QStringLiteral("one.mdbB")));
    child<QLineEdit>(&window, "Text2")->setText(folder.dir.filePath(QStringLiteral("one.mdbB")));

    bool ranDuringCopy = false;
    // Queued so it runs while backup() is copying and processing events.
    QMetaObject::invokeMethod(
        this,
        [&] {
            ranDuringCopy = window.copying();
            // During the copy every button that could start another copy or leave is disabled.
            QVERIFY(!child<QPushButton>(&window, "VisualButtonEx2")->isEnabled()
                && !child<QPushButton>(&window, "VisualButtonEx3")->isEnabled());
            QVERIFY(!child<QPushButton>(&window, "b1")->isEnabled() && !child<QPushButton>(&window, "b2")->isEnabled()
                && !child<QPushButton>(&window, "Command1")->isEnabled());
            window.backup();
            window.restore();
            window.close(); // waits for the copy
            // The window stays open because close waited for the copy instead of closing.
            QVERIFY(window.isVisible());
        },
        Qt::QueuedConnection);
    // Starts the copy, during which the queued lambda runs.
    window.backup();
    QVERIFY(ranDuringCopy);
    QCOMPARE(takeMessages(), QStringList { box(Text::title, Dialogs::Icon::None, QMessageBox::Ok, Text::backupDone) });
    // Only one program end, although close was also called during the copy.
    QCOMPARE(m_ended, 1);
}

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
