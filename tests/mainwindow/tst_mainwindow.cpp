/*
 * Builds the main window over a fresh program folder for each test and checks its fixed layout,
 * elliptic mask, button captions and fonts, switching between the credits box and the two panels,
 * web links, scrolling credits, and the load and close paths. init turns on dialog test mode,
 * creates the folder and then loads and shows the window. cleanup deletes the window and then the
 * folder, and clears the link opener that webLinks installs. Tests that need another window delete
 * the one from init themselves and either set m_window to null or replace it, so cleanup never
 * deletes a freed window.
 */
#include "ProgramFolder.h"
#include "common/Dialogs.h"
#include "data/AppInfo.h"
#include "data/AppPaths.h"
#include "data/DataTexts.h"
#include "mainwindow/CreditsBox.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/registration/RegistrationPanel.h"
#include "mainwindow/settings/SettingsPanel.h"
#include "tests/common/Children.h"
#include "ui/Fonts.h"
#include "ui/Style.h"
#include "ui/WebLinks.h"
#include "ui/WrapButton.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void placementAndEllipse();
    void everyControlInsideTheEllipse_data();
    void everyControlInsideTheEllipse();
    void buttons_data();
    void buttons();
    void captionsFitInsideTheirButtons();
    void versionLabel();
    void panelsTakeTheCreditsPlace();
    void webLinks();
    void creditsTimerMovesLines();
    void picturesInPlaceWhenShown();
    void brokenDatabaseStopsTheLoad();
    void closingRunsTheExitAction();
    void lockedFileIsShownWhenRegistrationOpens();

private:
    // Created before the window in init and deleted after it in cleanup.
    ProgramFolder *m_folder = nullptr;
    MainWindow *m_window = nullptr;
};

void TestMainWindow::init()
{
    // Turned on before the window is built, so any dialog shown during load is logged instead of
    // blocking.
    Dialogs::setTestMode(true);
    m_folder = new ProgramFolder;
    m_window = new MainWindow;
    QString error;
    // load reports failure through error, and that text becomes the failure message.
    QVERIFY2(m_window->load(&error), qPrintable(error));
    m_window->show();
}

void TestMainWindow::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_folder;
    m_folder = nullptr;
    WebLinks::setOpener({});
}

void TestMainWindow::placementAndEllipse()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("Frm0"));
    QCOMPARE(m_window->pos(), QPoint(176, 1));
    // The client area is 618 x 515 below a band as high as a title bar.
    QCOMPARE(m_window->size(), QSize(618, 545));
    const QWidget *client = m_window->findChild<QWidget *>(QStringLiteral("client"));
    QVERIFY(client);
    // The client sits under a 30 px band, and 30 + 515 = 545 is the window height.
    QCOMPARE(client->geometry(), QRect(0, 30, 618, 515));
    const QRegion mask = m_window->mask();
    // (314, 272) is near the window's centre, (309, 272.5), so it must be inside the mask.
    QVERIFY(mask.contains(QPoint(314, 272)));
    // 12 px from the left edge at mid height lies just inside an ellipse that begins 10 px in.
    QVERIFY(mask.contains(QPoint(12, 272)));
    QVERIFY(!mask.contains(QPoint(8, 272))); // the ellipse starts 10 px in
    QVERIFY(!mask.contains(QPoint(12, 5))); // corners are cut away
    // The bottom-right corner, 8 px from the right and 5 px from the bottom, is outside as well.
    QVERIFY(!mask.contains(QPoint(610, 540)));
}

void TestMainWindow::everyControlInsideTheEllipse_data()
{
    QTest::addColumn<int>("area");
    // Areas pass through the data table as int and are cast back in the test.
    QTest::newRow("credits") << int(MainWindow::Area::Credits);
    QTest::newRow("registration") << int(MainWindow::Area::Registration);
    QTest::newRow("settings") << int(MainWindow::Area::Settings);
}

// What the window shows must not be cut by its elliptic shape: every visible
// control (a panel's own frame aside) lies wholly inside the mask.
void TestMainWindow::everyControlInsideTheEllipse()
{
    QFETCH(int, area);
    // Switching the area changes which panel is visible before the children are scanned.
    m_window->showArea(MainWindow::Area(area));
    const QRegion mask = m_window->mask();
    QStringList cut;
    for (QWidget *w : m_window->findChildren<QWidget *>()) {
        // Skipped: hidden widgets, the two panels themselves, widgets placed directly in the
        // credits box, and any widget with direct children. Only visible leaf controls are
        // measured.
        if (!w->isVisible() || w == m_window->registrationPanel() || w == m_window->settingsPanel()
            || w->parentWidget() == child<CreditsBox>(m_window, "Picture1")
            || !w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
            continue;
        // The rectangle is mapped into window coordinates, the same frame the mask uses.
        const QRect r(w->mapTo(m_window, QPoint(0, 0)), w->size());
        // Whatever remains after subtracting the mask lies outside the ellipse. The widget is then
        // recorded as "name x,y wxh".
        if (!(QRegion(r) - mask).isEmpty())
            cut << QStringLiteral("%1 %2,%3 %4x%5")
                       .arg(w->objectName())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestMainWindow::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hasTip");
    // Columns are the object name, expected geometry, caption, and whether a tooltip is set. All
    // buttons share y 318 and height 70 and sit 6 to 8 px apart, e.g. 65 + 68 = 133 and the next
    // button starts at 141.
    QTest::newRow("start") << "Command3" << QRect(65, 318, 68, 70) << QStringLiteral("شروع") << true;
    QTest::newRow("details") << "Command6" << QRect(141, 318, 119, 70) << QStringLiteral("نمايش مشخصات آزمودني")
                             << true;
    QTest::newRow("register") << "Command2" << QRect(268, 318, 68, 70) << QStringLiteral("ثبت نام آزمودني") << true;
    QTest::newRow("settings") << "Command7" << QRect(344, 318, 62, 70) << QStringLiteral("تنظيمات") << true;
    // Only the update and exit buttons carry no tooltip.
    QTest::newRow("update") << "Command9" << QRect(413, 318, 84, 70) << QStringLiteral("به روز رساني") << false;
    QTest::newRow("exit") << "Command1" << QRect(503, 318, 59, 70) << QStringLiteral("خروج") << false;
}

void TestMainWindow::buttons()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, hasTip);
    auto *b = m_window->findChild<WrapButton *>(name);
    QVERIFY(b);
    QCOMPARE(b->geometry(), geometry);
    QCOMPARE(b->text(), caption);
    QCOMPARE(!b->toolTip().isEmpty(), hasTip);
    // QFontInfo gives the family actually matched, and it must equal what Fonts::resolve picks for
    // the requested family.
    const QFontInfo info(b->font());
    QCOMPARE(info.family(), Fonts::resolve(QStringLiteral("B Nazanin")));
    QVERIFY(info.bold());
    QCOMPARE(b->font().pointSize(), 12);
    // The button's stylesheet must name the shared button face colour.
    QVERIFY(b->styleSheet().contains(Style::buttonFace.name()));
}

void TestMainWindow::captionsFitInsideTheirButtons()
{
    for (WrapButton *b : m_window->findChildren<WrapButton *>()) {
        const QFontMetrics fm(b->font());
        // Leaves a 3 px margin on each side and 2 px at top and bottom inside the button.
        const QRect area = b->rect().adjusted(3, 2, -3, -2);
        // This is the space the wrapped, centred caption needs in that area, and it must not spill
        // over.
        const QRect needed = fm.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, b->text());
        QVERIFY2(area.contains(needed), qPrintable(b->objectName()));
        // Single words must fit across; a two-word caption may wrap onto two lines.
        for (const QString &word : b->text().split(QLatin1Char(' ')))
            QVERIFY2(fm.horizontalAdvance(word) <= area.width(), qPrintable(b->objectName() + QLatin1Char(' ') + word));
    }
}

void TestMainWindow::versionLabel()
{
    QCOMPARE(child<QLabel>(m_window, "SkinLabel9")->text(), QStringLiteral("Pelorin 2.3"));
    QCOMPARE(child<QLabel>(m_window, "SkinLabel9")->pos(), QPoint(302, 3));
    // Fitted to its text once the first frame is out, without moving.
    QTRY_COMPARE(child<QLabel>(m_window, "SkinLabel9")->size(), child<QLabel>(m_window, "SkinLabel9")->sizeHint());
    QCOMPARE(child<QLabel>(m_window, "SkinLabel9")->pos(), QPoint(302, 3));
    // The tooltip tells where the data is (here the test's portable folder).
    QCOMPARE(child<QLabel>(m_window, "SkinLabel9")->toolTip(), QStringLiteral("پوشه اطلاعات: ") + AppPaths::dataDir());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Pelorin"));
}

void TestMainWindow::panelsTakeTheCreditsPlace()
{
    QVERIFY(child<CreditsBox>(m_window, "Picture1")->isVisible());
    QVERIFY(!m_window->registrationPanel()->isVisible() && !m_window->settingsPanel()->isVisible());
    // The registration panel keeps the credits box's top and height inside its width. The settings
    // panel is taller and starts near the top of the client.
    QCOMPARE(child<CreditsBox>(m_window, "Picture1")->geometry(), QRect(15, 96, 601, 218));
    QCOMPARE(m_window->registrationPanel()->geometry(), QRect(63, 96, 501, 218));
    QCOMPARE(m_window->settingsPanel()->geometry(), QRect(58, 9, 444, 306));

    // Command2 opens registration. Command7 then swaps straight to settings, hiding registration
    // without passing back through credits.
    child<WrapButton>(m_window, "Command2")->click();
    QCOMPARE(m_window->area(), MainWindow::Area::Registration);
    QVERIFY(!child<CreditsBox>(m_window, "Picture1")->isVisible() && m_window->registrationPanel()->isVisible()
        && !m_window->settingsPanel()->isVisible());
    child<WrapButton>(m_window, "Command7")->click();
    QVERIFY(!child<CreditsBox>(m_window, "Picture1")->isVisible() && !m_window->registrationPanel()->isVisible()
        && m_window->settingsPanel()->isVisible());
    // A panel's closed signal brings back the credits area. It is emitted directly here in place
    // of the panel's own close control.
    Q_EMIT m_window->settingsPanel()->closed();
    QCOMPARE(m_window->area(), MainWindow::Area::Credits);
    QVERIFY(child<CreditsBox>(m_window, "Picture1")->isVisible());
    child<WrapButton>(m_window, "Command2")->click();
    // The same return path for the registration panel.
    Q_EMIT m_window->registrationPanel()->closed();
    QVERIFY(child<CreditsBox>(m_window, "Picture1")->isVisible() && !m_window->registrationPanel()->isVisible());
}

void TestMainWindow::webLinks()
{
    QList<QUrl> opened;
    // The opener is replaced so links are recorded rather than opened. cleanup puts back an empty
    // function.
    WebLinks::setOpener([&](const QUrl &u) { opened << u; });
    child<QToolButton>(m_window, "CmdHelp")->click();
    // The help button opened the fonts page first, and this click at (300, 20) in the credits box
    // opens the site root second.
    QTest::mouseClick(child<CreditsBox>(m_window, "Picture1"), Qt::LeftButton, {}, QPoint(300, 20));
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0].toString(), AppInfo::serverUrl() + QStringLiteral("/other/fonts.html"));
    QCOMPARE(opened[1].toString(), AppInfo::serverUrl() + QStringLiteral("/"));
    QVERIFY(opened[0].scheme() == QLatin1String("http"));
    QVERIFY(Dialogs::takeLog().isEmpty()); // nothing reported
}

void TestMainWindow::creditsTimerMovesLines()
{
    CreditsBox *box = child<CreditsBox>(m_window, "Picture1");
    // An interval of 16 ms or less means at least about 60 steps per second.
    QVERIFY(box->timer()->isActive());
    QVERIFY(box->timer()->interval() <= 16);
    QCOMPARE(box->line(0)->text(), QStringLiteral("نرم افزار هوش پلورين کودکان"));
    QCOMPARE(box->line(2)->text(), QString(28, QLatin1Char('*')));
    // The offset box's number must reach 100 within 5 s, which shows the timer is advancing it.
    QTRY_VERIFY_WITH_TIMEOUT(box->offsetBox()->text().toInt() >= 100, 5000);
    const int top = box->line(0)->y();
    // As the offset grows, the first line moves up.
    QTRY_VERIFY_WITH_TIMEOUT(box->line(0)->y() < top, 2000);
    // Still running while the window is hidden, as while a test is open.
    m_window->hide();
    // The offset is read after hiding, and it must keep rising.
    const int offset = box->offsetBox()->text().toInt();
    QTRY_VERIFY_WITH_TIMEOUT(box->offsetBox()->text().toInt() > offset, 2000);
}

// The pictures are decoded on worker threads while the window is built; by
// the time it shows they are in place, at the size they are drawn.
void TestMainWindow::picturesInPlaceWhenShown()
{
    // The program folder gets the shipped art, and the window is made again.
    delete m_window;
    // The art folder goes under the folder's content directory, and mkpath(".") creates it along
    // with any missing parents.
    const QDir art(QDir(AppPaths::contentDir()).filePath(QStringLiteral("art")));
    QVERIFY(art.mkpath(QStringLiteral(".")));
    // Copies three shipped images from the build's content folder for the window built next to
    // decode.
    for (const char *name : { "main_background.png", "credits_box.png", "help_button.png" })
        QVERIFY(QFile::copy(
            QStringLiteral(PELORIN_CONTENT_DIR "/art/") + QLatin1String(name), art.filePath(QLatin1String(name))));
    // A new window is needed because the first one was built before the art existed.
    m_window = new MainWindow;
    QString error;
    QVERIFY2(m_window->load(&error), qPrintable(error));
    m_window->show();

    const QImage background(art.filePath(QStringLiteral("main_background.png")));
    const QWidget *client = m_window->findChild<QWidget *>(QStringLiteral("client"));
    // The client background is a texture brush, and once show returns it must already hold an
    // image at the client's exact size.
    const QImage drawn = client->palette().brush(QPalette::Window).texture().toImage();
    QCOMPARE(drawn.size(), client->size());
    // Both images are converted to one format so alpha and storage differences do not count.
    // Equality also means the background file is the client's own size.
    QCOMPARE(drawn.convertToFormat(QImage::Format_RGB32), background.convertToFormat(QImage::Format_RGB32));

    QVERIFY(!child<QToolButton>(m_window, "CmdHelp")->icon().isNull());

    CreditsBox *box = child<CreditsBox>(m_window, "Picture1");
    // The reference is the box art scaled to the box with the same smooth filter. Only two pixels,
    // 2 px in from opposite corners, are compared.
    const QImage boxArt = QImage(art.filePath(QStringLiteral("credits_box.png")))
                              .scaled(box->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const QImage boxDrawn = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(boxDrawn.pixel(2, 2), boxArt.pixel(2, 2));
    QCOMPARE(boxDrawn.pixel(box->width() - 3, box->height() - 3), boxArt.pixel(box->width() - 3, box->height() - 3));

    // The credit lines are measured after the first frame, then shown inside
    // the box.
    QTRY_VERIFY_WITH_TIMEOUT(box->line(0)->isVisible(), 2000);
    // Every credit line must have been measured and must lie horizontally inside the box.
    for (int i = 0; i < CreditsScroller::kLines; ++i)
        QVERIFY(box->line(i)->width() > 0 && box->line(i)->x() >= 0 && box->line(i)->geometry().right() < box->width());
}

void TestMainWindow::brokenDatabaseStopsTheLoad()
{
    delete m_window;
    m_window = nullptr;
    // Open connections are closed so the examinee database file can be overwritten.
    Database::closeAll();
    QFile f(AppPaths::examineeDatabase());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The examinee database is replaced by a few text bytes, so the load has to fail.
    f.write("garbage");
    f.close();
    // A stack window, because m_window is null and cleanup must not delete this one.
    MainWindow w;
    QString error;
    QVERIFY(!w.load(&error));
    // The error has to name the database file.
    QVERIFY2(error.contains(QStringLiteral("DBres.mdb")), qPrintable(error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The failed load must leave the broken file byte for byte as it was.
    QCOMPARE(f.readAll(), QByteArray("garbage"));
}

void TestMainWindow::closingRunsTheExitAction()
{
    int calls = 0;
    // The counter is captured by reference, and the signal must fire exactly once during close.
    connect(m_window, &MainWindow::exitRequested, this, [&] { ++calls; });
    // QPointer tracks the deletion, since the window is freed later on the event loop rather than
    // inside close.
    QPointer<MainWindow> window = m_window;
    m_window->close();
    QCOMPARE(calls, 1);
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(window.isNull()); // unloaded
    // Cleared so cleanup does not delete the freed window.
    m_window = nullptr;
}

// The code proposal reads the file; another program holding it locked is
// said, and no code is proposed from an old copy.
void TestMainWindow::lockedFileIsShownWhenRegistrationOpens()
{
    // An examinee exists, so opening registration reads the file to propose a code. takeLog then
    // drops earlier entries.
    addExaminee(QStringLiteral("5"));
    Dialogs::takeLog();
    {
        // The lock is held only around the click and released at the end of the block.
        ExclusiveLock lock(AppPaths::examineeDatabase());
        child<WrapButton>(m_window, "Command2")->click();
    }
    const auto log = Dialogs::takeLog();
    // Exactly one dialog, a warning with the locked-file text.
    QCOMPARE(log.size(), 1);
    QCOMPARE(log[0].title, QStringLiteral("خطا"));
    QCOMPARE(log[0].text, DataTexts::locked);
    QCOMPARE(log[0].icon, Dialogs::Icon::Warning);
    // The code field stays empty.
    QCOMPARE(child<QLineEdit>(m_window, "Text2_2")->text(), QString());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
