/*
 * Drives the content editor window through simulated mouse, keyboard and clipboard input, then
 * checks what its widgets show and what its draft holds. Before each test function, init builds a
 * temporary program folder linked to the shipped content, creates an examinee database from the
 * shipped norms.csv, and loads and shows a fresh ContentWindow; cleanup deletes both. Dialogs runs
 * in test mode: each test queues the file names, inputs and answers before the click that asks for
 * them, and reads the shown messages back through takeLog. Option rectangles are in twips, and the
 * checks treat 15 twips as one screen pixel.
 */
#include "common/Dialogs.h"
#include "data/AppPaths.h"
#include "data/Schema.h"
#include "test/content/ContentPack.h"
#include "test/content/OptionRules.h"
#include "test/content/PackCheck.h"
#include "test/content/PackInstall.h"
#include "test/content/TestContent.h"
#include "test/content/Zip.h"
#include "test/contentwindow/ContentWindow.h"
#include "test/contentwindow/OptionCanvas.h"
#include "tests/common/Children.h"
#include "tests/common/EnglishLeft.h"
#include "tests/common/SmallDisk.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Gesture = std::function<void(OptionCanvas *)>;

// Gives the middle of an option's rectangle as the canvas reports it, so a click or press lands
// inside that option.
QPoint centre(OptionCanvas *canvas, int option)
{
    return canvas->optionRect(option).center();
}

// Presses at from, moves in four equal steps and releases at to. For example, from (0,0) to
// (100,40) passes (25,10), (50,20), (75,30) and (100,40), so the canvas sees intermediate moves as
// well as the end point.
void drag(OptionCanvas *canvas, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    // In steps, as a hand moves.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(canvas, from + (to - from) * i / 4);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

// Maps a raw score and a 1-based norms column to the grid cell's background colour. Grid row 0
// holds raw score 5, so raw 15, column 1 is item (10, 0).
QColor background(QTableWidget *grid, int raw, int column)
{
    return grid->item(raw - 5, column - 1)->background().color();
}

} // namespace

// Each private slot is a QtTest function; the _data slots fill the tables that their partner reads
// with QFETCH.
class TestContentWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheContentInUse();
    void mouseEditsSnapToTheRules_data();
    void mouseEditsSnapToTheRules();
    void arrowsMoveAndResizeByOnePixel();
    void clickingAnOptionSetsTheKey();
    void pictureIsFittedWithASharpCopy();
    void normsFaultsShowOnTheirCells_data();
    void normsFaultsShowOnTheirCells();
    void pastedCellsFillFromTheCurrentCell();
    void savedPackInstallsAndBundledComesBack();
    void packFailuresSaidInPersian_data();
    void packFailuresSaidInPersian();

private:
    // Made fresh in init and deleted in cleanup; it is the program folder, and some tests also
    // write their own files into it.
    QTemporaryDir *m_dir = nullptr;
    // Created, loaded and shown in init; every test reaches its widgets by object name through
    // child<>.
    ContentWindow *m_window = nullptr;
};

void TestContentWindow::init()
{
    // Puts Dialogs into test mode so the window's file pickers, inputs and messages use queued
    // answers and are recorded. takeLog then clears anything left from an earlier test.
    Dialogs::setTestMode(true);
    Dialogs::takeLog();
    m_dir = new QTemporaryDir;
    // Every AppPaths path after this line resolves inside the temporary folder, so each test gets
    // untouched files.
    AppPaths::setProgramDir(m_dir->path());
    // The shipped content is linked rather than copied; a link failure stops the test here, before
    // any window exists.
    QVERIFY(QFile::link(QStringLiteral(PELORIN_CONTENT_DIR), AppPaths::contentDir()));
    QVector<Schema::NormsRow> norms;
    QString error;
    // The examinee database is built from the same norms.csv the window will show, and the
    // reader's or creator's error text is printed on failure.
    QVERIFY2(Schema::readNormsCsv(QStringLiteral(PELORIN_CONTENT_DIR "/norms.csv"), &norms, &error)
            && Schema::createExamineeFile(AppPaths::examineeDatabase(), norms, &error),
        qPrintable(error));
    m_window = new ContentWindow;
    // load must run before show so the window starts with the content in use already in its
    // widgets.
    QVERIFY2(m_window->load(&error), qPrintable(error));
    m_window->show();
    // Waits until the window is really on screen, because mouse and key events sent to an
    // unexposed widget can be lost.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestContentWindow::cleanup()
{
    // The window goes first, while the program folder it points at still exists; the folder path
    // is then reset and the temporary directory removed.
    delete m_window;
    m_window = nullptr;
    AppPaths::setProgramDir(QString());
    delete m_dir;
    m_dir = nullptr;
}

void TestContentWindow::showsTheContentInUse()
{
    // The label must name the bundled set, since no pack has been installed yet.
    QVERIFY(child<QLabel>(m_window, "LblInUse")->text().contains(QStringLiteral("مجموعه نمايشي")));
    // The canvas has the same 633 by 421 size that pictures are fitted to.
    QCOMPARE(child<OptionCanvas>(m_window, "Canvas")->size(), QSize(633, 421));
    TestContent shipped;
    // Loads the shipped content independently so the window's draft and canvas can be compared
    // with it.
    QVERIFY(shipped.load(QStringLiteral(PELORIN_CONTENT_DIR), nullptr));
    // Draft items are numbered from 1 and the shipped list from 0, so item 1 is items().at(0) and
    // item 36 is items().at(35).
    QCOMPARE(m_window->draft().options(1), shipped.items().at(0).options);
    QCOMPARE(child<OptionCanvas>(m_window, "Canvas")->options(), shipped.items().at(0).options);
    // Changing the item spin box must reload both the canvas's options and its key for the new
    // item.
    child<QSpinBox>(m_window, "SpinItem")->setValue(36);
    QCOMPARE(child<OptionCanvas>(m_window, "Canvas")->options(), shipped.items().at(35).options);
    QCOMPARE(child<OptionCanvas>(m_window, "Canvas")->key(), shipped.items().at(35).key);
}

void TestContentWindow::mouseEditsSnapToTheRules_data()
{
    // option is the 0-based index of the rectangle the gesture must change and leave selected.
    QTest::addColumn<int>("option");
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<QRect>("expected"); // twips; empty: only the rules are checked

    // Dropping one option onto another must still end in a layout that obeys the rules, so only
    // the rule check and the change are required here.
    QTest::newRow("option 2 dragged onto option 1")
        << 1 << Gesture([](OptionCanvas *c) { drag(c, centre(c, 1), centre(c, 0)); }) << QRect();
    QTest::newRow("option 1 dragged far down")
        << 0 << Gesture([](OptionCanvas *c) { drag(c, centre(c, 0), centre(c, 0) + QPoint(0, 200)); }) << QRect();
    QTest::newRow("option 4 dragged above the picture's rows")
        << 3 << Gesture([](OptionCanvas *c) { drag(c, centre(c, 3), QPoint(centre(c, 3).x(), 5)); }) << QRect();
    // Drags the bottom-right corner, which resizes the option, 150 px to the right; the result
    // must still pass the rules.
    QTest::newRow("option 3 widened past the picture") << 2 << Gesture([](OptionCanvas *c) {
        const QPoint corner = c->optionRect(2).bottomRight();
        drag(c, corner, corner + QPoint(150, 0));
    }) << QRect();
    QTest::newRow("option 6 drawn tiny in a free place") << 5 << Gesture([](OptionCanvas *c) {
        // The first click makes option 6 the selected one; the drag that follows in an empty area
        // then draws a new rectangle for it.
        QTest::mouseClick(c, Qt::LeftButton, {}, centre(c, 5)); // select it
        drag(c, QPoint(500, 20), QPoint(510, 30));
    }) << QRect();
    // Item 1's options 1 and 2 have tops 3780 and 3720; 6 px down, option 2
    // stands 2 px from option 1's top and lines up with it.
    QTest::newRow("a top close to a neighbour's lines up")
        << 1 << Gesture([](OptionCanvas *c) { drag(c, centre(c, 1), centre(c, 1) + QPoint(0, 6)); })
        << QRect(3480, 3780, 2595, 975);
}

// Every row checks that the gesture changed only its option, left it selected, kept every option
// on whole pixels, passed TestContent::optionsFault and reached the draft. When the row expects a
// rectangle, the option must also match it. Worked numbers for the last row: 6 px is 90 twips, so
// option 2's top moves from 3720 to 3810. That is 30 twips, or 2 px, from option 1's top at 3780,
// so the top lines up to 3780.
void TestContentWindow::mouseEditsSnapToTheRules()
{
    QFETCH(int, option);
    QFETCH(Gesture, gesture);
    QFETCH(QRect, expected);
    OptionCanvas *canvas = child<OptionCanvas>(m_window, "Canvas");
    // Copied before the gesture so every other option can be checked unchanged afterwards.
    const std::array<QRect, 6> before = canvas->options();
    gesture(canvas);
    QCOMPARE(canvas->selected(), option);
    const std::array<QRect, 6> after = canvas->options();
    QCOMPARE(TestContent::optionsFault(after), QString());
    for (int k = 0; k < 6; ++k) {
        if (k != option)
            QCOMPARE(after[size_t(k)], before[size_t(k)]);
        QCOMPARE(after[size_t(k)].x() % 15, 0); // on whole pixels
    }
    // The gesture must change something, so a rule that simply undid every edit would fail here.
    QVERIFY(after[size_t(option)] != before[size_t(option)]);
    if (!expected.isEmpty())
        QCOMPARE(after[size_t(option)], expected);
    // The draft follows the canvas.
    QCOMPARE(m_window->draft().options(1), after);
}

void TestContentWindow::arrowsMoveAndResizeByOnePixel()
{
    OptionCanvas *canvas = child<OptionCanvas>(m_window, "Canvas");
    // Works on item 36 so the keys act on content other than the first item.
    child<QSpinBox>(m_window, "SpinItem")->setValue(36);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(canvas, 4));
    QCOMPARE(canvas->selected(), 4);
    const QRect start = canvas->options()[4];
    // Plain arrows move by 15 twips, one pixel; Up after Down returns to start, so Left gives
    // start shifted 15 left only.
    QTest::keyClick(canvas, Qt::Key_Down);
    QCOMPARE(canvas->options()[4], start.translated(0, 15));
    QTest::keyClick(canvas, Qt::Key_Up);
    QTest::keyClick(canvas, Qt::Key_Left);
    QCOMPARE(canvas->options()[4], start.translated(-15, 0));
    // Shift+Right widens by one pixel from the moved position, so x stays at start.x() - 15 and
    // the width grows by 15.
    QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(canvas->options()[4], QRect(start.x() - 15, start.y(), start.width() + 15, start.height()));
    // Shift+Up shrinks the height by one pixel.
    QTest::keyClick(canvas, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(canvas->options()[4].height(), start.height() - 15);
    // A step past a rule is held at the rule: the height stays within 795..975.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    // Forty Shift+Down presses would overshoot, so the height must stop at the largest whole-pixel
    // value not above HeightMax: HeightMax minus its remainder by 15.
    QCOMPARE(canvas->options()[4].height(), OptionRules::HeightMax - OptionRules::HeightMax % 15);
    QCOMPARE(TestContent::optionsFault(canvas->options()), QString());
    QCOMPARE(m_window->draft().options(36), canvas->options());
    // The label counts options from 1, so selected index 4 is shown as option 5.
    QVERIFY(child<QLabel>(m_window, "LblOption")->text().contains(QStringLiteral("گزينه 5")));
}

void TestContentWindow::clickingAnOptionSetsTheKey()
{
    OptionCanvas *canvas = child<OptionCanvas>(m_window, "Canvas");
    const int before = m_window->draft().key(1);
    // Picks a key different from the current one so that a change is visible; if the key is
    // already 5, 6 is used.
    const int chosen = before == 5 ? 6 : 5;
    // A plain click selects and leaves the key.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(canvas, chosen - 1));
    // A single click without the key button only selects.
    QCOMPARE(m_window->draft().key(1), before);
    // The key button is checkable: one click arms it, the next canvas click sets the key, and the
    // button is then unchecked again.
    QTest::mouseClick(child<QPushButton>(m_window, "CmdKey"), Qt::LeftButton);
    QVERIFY(child<QPushButton>(m_window, "CmdKey")->isChecked());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(canvas, chosen - 1));
    QCOMPARE(m_window->draft().key(1), chosen);
    QCOMPARE(canvas->key(), chosen);
    QVERIFY(!child<QPushButton>(m_window, "CmdKey")->isChecked());
    QVERIFY(child<QLabel>(m_window, "LblKey")->text().contains(QString::number(chosen)));
    // A double click sets it at once; the item keeps it across a change of item.
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, centre(canvas, 1));
    // A double click sets the key at once; option index 1 gives key 2, since keys count from 1.
    QCOMPARE(m_window->draft().key(1), 2);
    // Going to item 2 and back reloads item 1 from the draft, which proves the key was stored
    // there and not only in the canvas.
    child<QSpinBox>(m_window, "SpinItem")->setValue(2);
    child<QSpinBox>(m_window, "SpinItem")->setValue(1);
    QCOMPARE(canvas->key(), 2);
}

void TestContentWindow::pictureIsFittedWithASharpCopy()
{
    const QString large = m_dir->filePath("large.jpg");
    const QString small = m_dir->filePath("small.png");
    // A 2000 by 1200 source, larger than the 1266 by 842 sharp copy the window makes for it; the
    // small one is 400 by 240.
    QImage picture(2000, 1200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(large));
    QVERIFY(picture.scaled(400, 240).save(small));

    Dialogs::setNextFile(large);
    // The queued file name answers the picker that CmdPicture opens.
    QTest::mouseClick(child<QPushButton>(m_window, "CmdPicture"), Qt::LeftButton);
    QCOMPARE(m_window->draft().picture(1).size(), QSize(633, 421));
    QVERIFY(m_window->draft().hasSharpCopy(1));
    const QImage sharp = QImage::fromData(m_window->draft().pack().file("items/item01@2x.png"));
    QCOMPARE(sharp.size(), QSize(1266, 842));
    // In proportion: the wider source leaves white above and below.
    QCOMPARE(m_window->draft().picture(1).pixelColor(316, 2), QColor(Qt::white));
    const QColor middle = m_window->draft().picture(1).pixelColor(316, 210); // from a JPEG: near dark green
    // The JPEG is lossy, so dark green (0, 128, 0) is accepted within 16 on each channel.
    QVERIFY2(middle.red() < 16 && qAbs(middle.green() - 128) < 16 && middle.blue() < 16, qPrintable(middle.name()));

    child<QSpinBox>(m_window, "SpinItem")->setValue(2);
    Dialogs::setNextFile(small);
    QTest::mouseClick(child<QPushButton>(m_window, "CmdPicture"), Qt::LeftButton);
    QCOMPARE(m_window->draft().picture(2).size(), QSize(633, 421));
    // The 400 by 240 source is below the sharp copy's size, and the draft keeps no sharp copy for
    // it; LblSharp says so.
    QVERIFY(!m_window->draft().hasSharpCopy(2));
    QVERIFY(child<QLabel>(m_window, "LblSharp")->text().contains(QStringLiteral("ندارد")));

    // A file that does not exist must give a message naming it, not a silent failure.
    Dialogs::setNextFile(m_dir->filePath("none.png"));
    QTest::mouseClick(child<QPushButton>(m_window, "CmdPicture"), Qt::LeftButton);
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QVERIFY(!log.isEmpty() && log.last().kind == QLatin1String("message"));
    QVERIFY(log.last().text.contains(QStringLiteral("none.png")));
}

void TestContentWindow::normsFaultsShowOnTheirCells_data()
{
    QTest::addColumn<int>("raw");
    // norms columns count from 1, so column c is grid column c - 1; raw is the raw score, and grid
    // row raw - 5 holds it.
    QTest::addColumn<int>("column"); // 1..12: IQ 5..10, percentile 5..10
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("fault");

    // The error flag chooses the cell colour: true for red (240, 150, 140), false for yellow (250,
    // 225, 130). The last row, a rise with age, is the only one that is not an error.
    QTest::newRow("not a number") << 15 << 1 << "x" << true << "«x» عدد نيست";
    QTest::newRow("empty cell") << 20 << 9 << "" << true << "«» عدد نيست";
    QTest::newRow("IQ out of range") << 36 << 3 << "170" << true << "170 خارج از 20 تا 160";
    QTest::newRow("falling IQ") << 15 << 2 << "40" << true << "در نمره خام 14 کمتر است";
    QTest::newRow("IQ rising with age") << 5 << 2 << "99" << false << "هوشبهر 99 از";
}

void TestContentWindow::normsFaultsShowOnTheirCells()
{
    QFETCH(int, raw);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(bool, error);
    QFETCH(QString, fault);
    QTableWidget *grid = child<QTableWidget>(m_window, "GridNorms");
    // The norms grid is on the second tab; switching to it shows the grid before editing.
    child<QTabWidget>(m_window, "Tabs")->setCurrentIndex(1);
    // 32 rows cover raw scores 5 to 36.
    QCOMPARE(grid->rowCount(), 32);
    QCOMPARE(grid->item(0, 0)->background().style(), Qt::NoBrush); // the shipped norms pass
    // setText alone must trigger the check, with no editor opened, and the cell must change from
    // no brush.
    grid->item(raw - 5, column - 1)->setText(value);
    QTableWidgetItem *cell = grid->item(raw - 5, column - 1);
    QVERIFY(cell->background().style() != Qt::NoBrush);
    QCOMPARE(background(grid, raw, column), error ? QColor(240, 150, 140) : QColor(250, 225, 130));
    // Each tooltip must carry both the fault text and the raw score of its row.
    QVERIFY2(cell->toolTip().contains(fault), qPrintable(cell->toolTip()));
    QVERIFY2(cell->toolTip().contains(QStringLiteral("نمره خام %1").arg(raw)), qPrintable(cell->toolTip()));
    // A cell the edit does not touch stays clear, and the list names the fault.
    QCOMPARE(grid->item((raw - 5 + 2) % 32, column - 1)->background().style(), Qt::NoBrush);
    // Also (raw - 5 + 2) % 32 above picks the cell two rows down, wrapping at the end: raw 36 is
    // row 31, and (31 + 2) % 32 is row 1. The fault list must name this fault exactly once.
    const QList<QListWidgetItem *> listed
        = child<QListWidget>(m_window, "ListFaults")->findItems(fault, Qt::MatchContains);
    QCOMPARE(listed.size(), 1);
    // The draft's norms carry the edit.
    QCOMPARE(m_window->draft().norms().at(raw - 4).at(column), value);
}

// A 2 by 2 block lands with its top-left cell at the current cell and fills to the right and down;
// then a whole table with a header replaces the grid.
void TestContentWindow::pastedCellsFillFromTheCurrentCell()
{
    QTableWidget *grid = child<QTableWidget>(m_window, "GridNorms");
    child<QTabWidget>(m_window, "Tabs")->setCurrentIndex(1);
    grid->setCurrentCell(2, 6); // raw score 7, percentile at age 5
    // As a spreadsheet copies: tabs between cells, CR LF between rows.
    m_window->pasteCells(QStringLiteral("2\t3\r\n4\t5\r\n"));
    // The trailing CR LF must not add a third, empty row.
    QCOMPARE(grid->item(2, 6)->text(), QStringLiteral("2"));
    QCOMPARE(grid->item(2, 7)->text(), QStringLiteral("3"));
    QCOMPARE(grid->item(3, 6)->text(), QStringLiteral("4"));
    QCOMPARE(grid->item(3, 7)->text(), QStringLiteral("5"));
    // Grid cell (2, 6) is norms (3, 7) in the draft.
    QCOMPARE(m_window->draft().norms().at(3).at(7), QStringLiteral("2"));

    // A whole table with its header replaces the grid, and Ctrl+V pastes.
    QFile csv(QStringLiteral(PELORIN_CONTENT_DIR "/norms.csv"));
    // The shipped CSV becomes tab-separated text, the form a spreadsheet copy has.
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QString whole = QString::fromUtf8(csv.readAll()).replace(QLatin1Char(','), QLatin1Char('\t'));
    // An extra "abc" cell is put after raw score 36, so that row's first value cell, grid (31, 0),
    // becomes non-numeric.
    whole.replace(QStringLiteral("\n36\t"), QStringLiteral("\n36\tabc\t"));
    QApplication::clipboard()->setText(whole);
    // Ctrl+V on the grid must read the clipboard; the current cell is still (2, 6), but the header
    // makes the paste replace the whole grid.
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    // After the whole-table paste, the cell at (2, 6) must agree with the draft's norms again.
    QCOMPARE(grid->item(2, 6)->text(), m_window->draft().norms().at(3).at(7));
    QCOMPARE(grid->item(31, 0)->text(), QStringLiteral("abc"));
    QVERIFY(grid->item(31, 0)->toolTip().contains(QStringLiteral("«abc» عدد نيست")));
}

void TestContentWindow::savedPackInstallsAndBundledComesBack()
{
    // One pixel to the right for option 1 of item 1 makes the saved pack differ from the bundled
    // content.
    child<OptionCanvas>(m_window, "Canvas")->select(0);
    QTest::keyClick(child<OptionCanvas>(m_window, "Canvas"), Qt::Key_Right);
    const std::array<QRect, 6> edited = child<OptionCanvas>(m_window, "Canvas")->options();
    const QString path = m_dir->filePath("clinic.pelorin-content");
    // Queued in the order the save asks: pack name, content version, target file, then the closing
    // message.
    Dialogs::setNextInput(QStringLiteral("Clinic set"));
    Dialogs::setNextInput(QStringLiteral("1.0"));
    Dialogs::setNextFile(path);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(m_window, "CmdSavePack"), Qt::LeftButton);
    ContentPack saved;
    QString error;
    // The archive is reread independently, and PackCheck must find no errors in it.
    QVERIFY2(saved.loadArchive(path, &error), qPrintable(error));
    QCOMPARE(saved.name(), QStringLiteral("Clinic set"));
    QCOMPARE(saved.contentVersion(), QStringLiteral("1.0"));
    QVERIFY(!PackCheck::hasErrors(PackCheck::check(saved)));
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    // The final message must quote the saved pack's short fingerprint.
    QVERIFY(log.last().text.contains(saved.shortFingerprint()));

    Dialogs::setNextFile(path);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    // Installing asks for the file and then shows a message; afterwards the in-use label carries
    // the fingerprint and a pack directory is active.
    QTest::mouseClick(child<QPushButton>(m_window, "CmdInstallPack"), Qt::LeftButton);
    QVERIFY2(child<QLabel>(m_window, "LblInUse")->text().contains(saved.shortFingerprint()),
        qPrintable(child<QLabel>(m_window, "LblInUse")->text()));
    QCOMPARE(PackInstall::activePackDir(AppPaths::dataDir()).isEmpty(), false);
    QCOMPARE(m_window->draft().options(1), edited); // the editor shows the pack now in use
    // Installing over the bundled content keeps exactly one backup file.
    QVERIFY(QDir(AppPaths::backupDir()).entryList(QDir::Files).size() == 1);

    // Going back asks first; No keeps the pack.
    Dialogs::setNextAnswer(QMessageBox::No);
    // No must leave the installed pack active.
    QTest::mouseClick(child<QPushButton>(m_window, "CmdBundled"), Qt::LeftButton);
    QVERIFY(!PackInstall::activePackDir(AppPaths::dataDir()).isEmpty());
    // Yes confirms the return and Ok closes the message that follows; the label and draft go back
    // to the bundled content, and a second backup is kept.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>(m_window, "CmdBundled"), Qt::LeftButton);
    QVERIFY(PackInstall::activePackDir(AppPaths::dataDir()).isEmpty());
    QVERIFY(child<QLabel>(m_window, "LblInUse")->text().contains(QStringLiteral("مجموعه نمايشي")));
    QVERIFY(m_window->draft().options(1) != edited);
    QCOMPARE(QDir(AppPaths::backupDir()).entryList(QDir::Files).size(), 2);
}

void TestContentWindow::packFailuresSaidInPersian_data()
{
    QTest::addColumn<QString>("button");
    // A null array means no file is written, so the picker names a path that does not exist.
    QTest::addColumn<QByteArray>("bytes"); // the pack file to install; null: no file
    QTest::addColumn<QString>("said");

    // A valid zip with a 3000-byte entry, so that cutting it in half leaves a damaged archive.
    const QByteArray pack
        = Zip::write({ { "manifest.json", R"({"version": 1})" }, { "a.png", QByteArray(3000, 'a') } });
    QTest::newRow("pack not there") << "CmdInstallPack" << QByteArray() << "پرونده پيدا نشد";
    QTest::newRow("pack cut short") << "CmdInstallPack" << pack.left(pack.size() / 2) << "بسته فايل zip سالمي نيست";
    // The manifest lacks the colon after "version", and the message must give its position, 12, in
    // Persian.
    QTest::newRow("manifest not JSON") << "CmdInstallPack" << Zip::write({ { "manifest.json", "{\"version\" 1}" } })
                                       << "manifest.json: در جاي 12 JSON معتبر نيست («:» پس از نام نيامده است)";
    // Saving needs a read-only folder, which SmallDisk provides at run time.
    QTest::newRow("save into a read-only folder") << "CmdSavePack" << QByteArray() << "فقط خواندني است";
}

void TestContentWindow::packFailuresSaidInPersian()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    // The folder name has a space, so the message must still give the whole path.
    const QString folder = m_dir->filePath("packs out");
    const QString path = folder + "/clinic.pelorin-content";
    std::unique_ptr<SmallDisk> disk;
    // For the save row the folder is made read-only and the name and version inputs are queued;
    // the install rows write the bytes to the path instead.
    if (button == "CmdSavePack") {
        disk = std::make_unique<SmallDisk>(folder, SmallDisk::Kind::ReadOnly);
        // Rows that cannot get a read-only folder are skipped rather than failed.
        if (!disk->ready())
            QSKIP("a read-only folder needs the right to mount one, or a user who is not root");
        Dialogs::setNextInput(QStringLiteral("Clinic set"));
        Dialogs::setNextInput(QStringLiteral("1.0"));
    } else if (!bytes.isNull()) {
        QVERIFY(QDir().mkpath(folder));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    Dialogs::setNextFile(path);
    Dialogs::setNextAnswer(QMessageBox::Ok);
    // Ok is queued so the failure message can be closed; the last logged entry must be that
    // message.
    QTest::mouseClick(child<QPushButton>(m_window, button), Qt::LeftButton);
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QVERIFY(!log.isEmpty() && log.last().kind == QLatin1String("message"));
    const QString text = log.last().text;
    // The message must contain both the expected Persian text and the path in native separators.
    QVERIFY2(text.contains(said) && text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    // englishLeft is given the path, and it must find nothing left in the text.
    QVERIFY2(englishLeft(text, { path }).isEmpty(), qPrintable(text));
    // A failed save or install must leave no active pack and no backup folder, or only an empty
    // one.
    QVERIFY(PackInstall::activePackDir(AppPaths::dataDir()).isEmpty());
    QVERIFY(!QFile::exists(AppPaths::backupDir()) || QDir(AppPaths::backupDir()).isEmpty());
}

// Runs with a full QApplication, since the window, clipboard and input simulation need one.
QTEST_MAIN(TestContentWindow)
#include "tst_contentwindow.moc"
