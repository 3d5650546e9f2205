/*
 * Tests the exit window: confirm and cancel pictures k1 and c1, each with a highlighted twin, k2
 * and c2, at the same place, plus keyboard use, accessibility, the animated title and the route to
 * the backup window. ShowExitWindow takes a callback that runs on cancel, so a test sees cancel
 * through that callback and program end through the counting ProgramEnd handler. Windows are
 * top-level; cleanup deletes them all and flushes deferred deletes, so QPointer checks and the
 * top-level scans in later tests see only their own windows.
 */
#include "ProgramFolder.h"
#include "backup/BackupWindow.h"
#include "backup/ExitWindow.h"
#include "backup/ProgramEnd.h"
#include "common/Dialogs.h"
#include "data/RecordSource.h"
#include "mainwindow/MainWindow.h"
#include "tests/common/Children.h"
#include "ui/WrapButton.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

namespace Text {
const QString title = QStringLiteral("تهيه نسخه پشتيبان");
// The title alternates between this leading-blank form and titleBackingUp.
const QString titleLeadingBlank = QStringLiteral(" تهيه نسخه پشتيبان");
const QString titleBackingUp = QStringLiteral("پشتيبان گيري");
const QString question = QStringLiteral("آيا براي خروج از برنامه اطمينان داريد");
const QString accept = QStringLiteral("تاييد");
const QString cancel = QStringLiteral("انصراف");
} // namespace Text

// The mouse resting over \a widget (offscreen has no real pointer).
void hover(QWidget *widget, QPoint at = QPoint(5, 5))
{
    // A synthetic move with no buttons held, sent straight to the widget; the global position
    // comes from mapToGlobal.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void flushDeletes()
{
    // Runs pending deleteLater calls at once, so a QPointer reads null without waiting for the
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestExitWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensAsDesigned();
    void highlightFollowsTheMouse();
    void clicksTakeOnlyTheHighlightedPicture();
    void accept_data();
    void accept();
    void keyboard_data();
    void keyboard();
    void focusStaysWhenThePictureChanges();
    void picturesAreButtonsToScreenReaders_data();
    void picturesAreButtonsToScreenReaders();
    void cancelBringsAFreshMainWindow();
    void closeBoxEndsTheProgram();
    void titleAlternates();
    void titleAlternatesOnTheTimers();

private:
    // How many times the ProgramEnd handler fired in the current test.
    int m_ended = 0;
};

void TestExitWindow::init()
{
    Dialogs::setTestMode(true);
    m_ended = 0;
    ProgramEnd::setHandler([this] { ++m_ended; });
}

void TestExitWindow::cleanup()
{
    ProgramEnd::setHandler({});
    Dialogs::setTestMode(false);
    // Removes every top-level window, so a window left by one test is not found by another's scan
    // of topLevelWidgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->deleteLater();
    flushDeletes();
}

void TestExitWindow::opensAsDesigned()
{
    ExitWindow *window = ShowExitWindow({});
    QCOMPARE(window->objectName(), QStringLiteral("exitpro"));
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), QPoint(333, 100)); // 5000, 1500 twips
    QCOMPARE(window->windowTitle(), Text::title);
    QCOMPARE(child<QLabel>(window, "Label1")->text(), Text::question);
    QCOMPARE(child<QCheckBox>(window, "Check1")->text(), Text::title);
    QVERIFY(!child<QCheckBox>(window, "Check1")->isChecked());
    // k1 and k2 share one rectangle, so highlighting swaps pictures in place; cancel sits to the
    // left.
    QCOMPARE(child<QLabel>(window, "k1")->geometry(), QRect(164, 148, 96, 35));
    QCOMPARE(child<QLabel>(window, "k2")->geometry(), QRect(164, 148, 96, 35));
    QCOMPARE(child<QLabel>(window, "c1")->geometry(), QRect(24, 148, 96, 35));
    QVERIFY(child<QLabel>(window, "k1")->isVisible() && child<QLabel>(window, "c1")->isVisible());
    QVERIFY(child<QLabel>(window, "k2")->isHidden() && child<QLabel>(window, "c2")->isHidden());
    // All three timers run from the start, each with a 500 ms interval.
    for (QTimer *t : { child<QTimer>(window, "Timer2"), child<QTimer>(window, "Timer3"),
             child<QTimer>(window, "tmCaptionAnimate") }) {
        QVERIFY(t->isActive());
        QCOMPARE(t->interval(), 500);
    }
}

void TestExitWindow::highlightFollowsTheMouse()
{
    ExitWindow *window = ShowExitWindow({});
    // Hovering the plain confirm picture swaps it for its highlighted twin.
    hover(child<QLabel>(window, "k1"));
    QVERIFY(child<QLabel>(window, "k1")->isHidden() && child<QLabel>(window, "k2")->isVisible());
    hover(child<QLabel>(window, "k2")); // resting on the highlight keeps it
    QVERIFY(child<QLabel>(window, "k2")->isVisible());
    // Straight over to cancel: both stay highlighted until the background.
    hover(child<QLabel>(window, "c1"));
    QVERIFY(child<QLabel>(window, "k2")->isVisible() && child<QLabel>(window, "c2")->isVisible());
    // Only the window background takes both highlights away; (4,4) lies outside every picture.
    hover(window, QPoint(4, 4));
    QVERIFY(child<QLabel>(window, "k1")->isVisible() && child<QLabel>(window, "c1")->isVisible());
    QVERIFY(child<QLabel>(window, "k2")->isHidden() && child<QLabel>(window, "c2")->isHidden());
}

void TestExitWindow::clicksTakeOnlyTheHighlightedPicture()
{
    bool reloaded = false;
    ExitWindow *window = ShowExitWindow([&] { reloaded = true; });
    // Clicks on the plain pictures are ignored, so without a hover neither confirm nor cancel
    // acts.
    QTest::mouseClick(child<QLabel>(window, "k1"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>(window, "c1"), Qt::LeftButton);
    QCOMPARE(m_ended, 0);
    QVERIFY(!reloaded);
    QVERIFY(window->isVisible());
    // Pressed on the picture but let go outside it: no click.
    hover(child<QLabel>(window, "k1"));
    // The press lands inside k2, but the release at x 200 lies outside its 96-pixel width, so no
    // click is counted.
    QTest::mousePress(child<QLabel>(window, "k2"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(child<QLabel>(window, "k2"), Qt::LeftButton, {}, QPoint(200, 5));
    QCOMPARE(m_ended, 0);
}

void TestExitWindow::accept_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("without the backup option") << false;
    QTest::newRow("with the backup option") << true;
}

void TestExitWindow::accept()
{
    QFETCH(bool, ticked);
    ExitWindow *window = ShowExitWindow({});
    child<QCheckBox>(window, "Check1")->setChecked(ticked);
    // The hover comes first, so the click lands on the highlighted k2.
    hover(child<QLabel>(window, "k1"));
    QTest::mouseClick(child<QLabel>(window, "k2"), Qt::LeftButton);
    // Without the option the program ends at once and no backup window is made.
    if (!ticked) {
        QCOMPARE(m_ended, 1);
        QVERIFY(!window->backupWindow());
        return;
    }
    // With the option the program only ends when the backup window closes; the exit window hides
    // meanwhile.
    QCOMPARE(m_ended, 0);
    QVERIFY(window->backupWindow());
    QCOMPARE(window->backupWindow()->objectName(), QStringLiteral("Frmbackup"));
    QVERIFY(window->backupWindow()->isVisible());
    QVERIFY(window->isHidden());
    window->backupWindow()->close();
    QCOMPARE(m_ended, 1);
}

// Without a mouse: Enter confirms, Escape cancels, Tab moves from the
// option to confirm and on to cancel, where Enter or Space cancels.
void TestExitWindow::keyboard_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focused"); // before the last key
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("Enter") << QList<int> { Qt::Key_Return } << "Check1" << true << false;
    QTest::newRow("Escape") << QList<int> { Qt::Key_Escape } << "Check1" << false << true;
    // Key_Enter and Key_Return both act on a focused picture.
    QTest::newRow("Tab, Enter on confirm") << QList<int> { Qt::Key_Tab, Qt::Key_Enter } << "k1" << true << false;
    QTest::newRow("Tab, Space on confirm") << QList<int> { Qt::Key_Tab, Qt::Key_Space } << "k1" << true << false;
    QTest::newRow("Tab, Tab, Enter on cancel")
        << QList<int> { Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return } << "c1" << false << true;
    QTest::newRow("Tab, Tab, Space on cancel")
        << QList<int> { Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space } << "c1" << false << true;
    QTest::newRow("Tab, Tab, Escape") << QList<int> { Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Escape } << "c1" << false
                                      << true;
}

void TestExitWindow::keyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, focused);
    QFETCH(bool, ended);
    QFETCH(bool, reloaded);
    bool back = false;
    // A QPointer, because cancel can delete the window during the key clicks.
    QPointer<ExitWindow> window = ShowExitWindow([&] { back = true; });
    QApplication::setActiveWindow(window);
    // Keys reach the focus widget only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    child<QCheckBox>(window, "Check1")->setFocus();
    for (int i = 0; i < keys.size(); ++i) {
        // Focus is checked just before the last key, when the Tab steps are done.
        if (i == keys.size() - 1)
            QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(keys[i]));
    }
    QCOMPARE(m_ended, ended ? 1 : 0);
    QCOMPARE(back, reloaded);
    // The window may already be gone; while it exists, the option must still be unticked.
    QVERIFY(!window || !child<QCheckBox>(window, "Check1")->isChecked()); // Space on a picture ticks nothing
}

// The mouse over the focused button swaps its picture; the focus goes
// along, so Enter still acts on it.
void TestExitWindow::focusStaysWhenThePictureChanges()
{
    bool back = false;
    ExitWindow *window = ShowExitWindow([&] { back = true; });
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The focus follows the swap: it moves to c2 under the mouse and back to c1 on the background.
    child<QLabel>(window, "c1")->setFocus();
    hover(child<QLabel>(window, "c1"));
    QVERIFY(child<QLabel>(window, "c2")->isVisible());
    QCOMPARE(QApplication::focusWidget(), child<QLabel>(window, "c2"));
    hover(window); // back over the background
    QCOMPARE(QApplication::focusWidget(), child<QLabel>(window, "c1"));
    // Return on the refocused c1 still cancels.
    QTest::keyClick(child<QLabel>(window, "c1"), Qt::Key_Return);
    QVERIFY(back);
    QCOMPARE(m_ended, 0);
}

void TestExitWindow::picturesAreButtonsToScreenReaders_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<bool>("reloaded");
    QTest::newRow("confirm") << "k1" << Text::accept << true << false;
    QTest::newRow("confirm, highlighted") << "k2" << Text::accept << true << false;
    QTest::newRow("cancel") << "c1" << Text::cancel << false << true;
    QTest::newRow("cancel, highlighted") << "c2" << Text::cancel << false << true;
}

// A screen reader hears each picture as a push button with its word, and
// its press action does what a click does.
void TestExitWindow::picturesAreButtonsToScreenReaders()
{
    QFETCH(QString, picture);
    QFETCH(QString, name);
    QFETCH(bool, ended);
    QFETCH(bool, reloaded);
    bool back = false;
    QPointer<ExitWindow> window = ShowExitWindow([&] { back = true; });
    // The interface is asked for the label itself, so the label must present itself as a button.
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(child<QLabel>(window, qPrintable(picture)));
    QVERIFY(button);
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), name);
    QVERIFY(button->state().focusable);
    QAccessibleActionInterface *actions = button->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_ended, ended ? 1 : 0);
    QCOMPARE(back, reloaded);
    // The window is deleted only on cancel, so it reads null exactly in the cancel rows.
    flushDeletes();
    QCOMPARE(window.isNull(), reloaded); // cancel closes the window
}

void TestExitWindow::cancelBringsAFreshMainWindow()
{
    ProgramFolder folder;
    QPointer<MainWindow> fresh;
    // The program's wiring: the exit hook opens this window, cancel reloads.
    QPointer<MainWindow> first = new MainWindow;
    // Each exit request opens an exit window whose cancel builds, loads and shows a new
    // MainWindow.
    connect(first, &MainWindow::exitRequested, this, [&] {
        ShowExitWindow([&] {
            fresh = new MainWindow;
            QString error;
            QVERIFY2(fresh->load(&error), qPrintable(error));
            fresh->show();
        });
    });
    QString error;
    QVERIFY2(first->load(&error), qPrintable(error));
    first->show();
    first->showArea(MainWindow::Area::Registration);

    // Clicking Command1 in the registration area brings up the exit window and deletes the first
    // main window.
    QTest::mouseClick(child<QPushButton>(first, "Command1"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!first); // unloaded
    QPointer<ExitWindow> window;
    // The exit window is found among the top-level windows by its object name and visibility.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("exitpro") && w->isVisible())
            window = qobject_cast<ExitWindow *>(w);
    QVERIFY(window);
    QCOMPARE(window->pos(), QPoint(333, 100));

    // The hover first shows c2, so the click lands on the highlighted cancel.
    hover(child<QLabel>(window, "c1"));
    QTest::mouseClick(child<QLabel>(window, "c2"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(!window);
    QCOMPARE(m_ended, 0);
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    // The new main window opens on Credits, not the area the first one was showing.
    QCOMPARE(fresh->area(), MainWindow::Area::Credits);
    // Loaded: its record source has field names.
    QVERIFY(child<RecordSource>(fresh, "Adodc1")->rowCount() >= 0
        && !child<RecordSource>(fresh, "Adodc1")->fieldNames().isEmpty());
}

void TestExitWindow::closeBoxEndsTheProgram()
{
    ExitWindow *window = ShowExitWindow({});
    // The window's close box ends the program.
    window->close();
    QCOMPARE(m_ended, 1);
}

void TestExitWindow::titleAlternates()
{
    ExitWindow window({});
    // Timer2 sets the leading-blank title and hands over to Timer3; Timer3 sets titleBackingUp and
    // hands back.
    window.timer2Tick();
    QCOMPARE(window.windowTitle(), Text::titleLeadingBlank);
    QVERIFY(child<QTimer>(&window, "Timer3")->isActive() && !child<QTimer>(&window, "Timer2")->isActive());
    // The caption tick copies the current title into the check box.
    window.captionAnimateTick();
    QCOMPARE(child<QCheckBox>(&window, "Check1")->text(), Text::titleLeadingBlank);
    window.timer3Tick();
    QCOMPARE(window.windowTitle(), Text::titleBackingUp);
    QVERIFY(child<QTimer>(&window, "Timer2")->isActive() && !child<QTimer>(&window, "Timer3")->isActive());
    window.captionAnimateTick();
    QCOMPARE(child<QCheckBox>(&window, "Check1")->text(), Text::titleBackingUp);

    // A title of one character or none is put back instead of copied.
    window.setWindowTitle(QStringLiteral("x"));
    // With a title of one character the tick puts the leading-blank title back and leaves the
    // check box text as it was.
    window.captionAnimateTick();
    QCOMPARE(window.windowTitle(), Text::titleLeadingBlank);
    QCOMPARE(child<QCheckBox>(&window, "Check1")->text(), Text::titleBackingUp);
}

// The same alternation on the running timers, over a few half seconds.
void TestExitWindow::titleAlternatesOnTheTimers()
{
    ExitWindow window({});
    window.show();
    QStringList titles;
    // Records every change of title, in order.
    connect(&window, &QWidget::windowTitleChanged, this, [&](const QString &t) { titles << t; });
    // At 500 ms per step three changes come well inside five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(titles.size() >= 3, 5000);
    QCOMPARE(titles[0], Text::titleLeadingBlank);
    for (int i = 1; i < titles.size(); ++i)
        QCOMPARE(titles[i], i % 2 ? Text::titleBackingUp : Text::titleLeadingBlank);
    // The check box shows one of the two titles, depending on when the caption timer last fired.
    QVERIFY(child<QCheckBox>(&window, "Check1")->text() == Text::titleLeadingBlank
        || child<QCheckBox>(&window, "Check1")->text() == Text::titleBackingUp);
}

QTEST_MAIN(TestExitWindow)
#include "tst_exitwindow.moc"
