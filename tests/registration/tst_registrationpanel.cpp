/*
 * Drives the registration panel of the main window through the Qt Test framework and checks that
 * panel end to end. It covers the widgets' geometry and captions, tab order and list contents,
 * proposed codes and dates, required-field and date checks, and saving to or cancelling from the
 * IDE and Answer tables. It also covers starting a test by code, asking before a retest, and
 * scoring a full run. Each test opens a fresh main window after init fixes the clock and switches
 * dialogs to test mode. Dialogs are then scripted with setNextInput and setNextAnswer and read
 * back in order with takeLog. cleanup tears everything down and restores the shared clock and
 * click-guard settings.
 */
#include "ExamFolder.h"
#include "Handovers.h"
#include "calendar/Clock.h"
#include "calendar/ShamsiCalendar.h"
#include "common/Dialogs.h"
#include "data/DataTexts.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/registration/RegistrationPanel.h"
#include "mainwindow/registration/RegistrationTexts.h"
#include "report/ReportPreview.h"
#include "test/content/TestContent.h"
#include "test/scoring/ClickGuard.h"
#include "test/scoring/ResultTexts.h"
#include "test/window/HotSpot.h"
#include "test/window/TestWindow.h"
#include "tests/common/Children.h"
#include "ui/DateTexts.h"
#include "ui/RequiredTexts.h"
#include "ui/WrapButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

// One private slot per test case; each `_data` slot feeds rows to the slot of the same name
// without the suffix.
class TestRegistrationPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void tabOrderAndLists();
    void openingSetsDatesCodeAndFocus();
    void emptyTableProposesNothing();
    void failedCheckNotifiesAndFocuses_data();
    void failedCheckNotifiesAndFocuses();
    void duplicateKeepsThePanelOpen();
    void saveClosesAndKeepsTheFields();
    void databaseErrorIsShown();
    void cancelStoresNothing();
    void dates_data();
    void dates();
    void startByCode_data();
    void startByCode();
    void retestAsksFirst_data();
    void retestAsksFirst();
    void startTwiceGivesAFreshWindow();
    void registerTestAndScore();
    void screenshots();

private:
    // Creates, loads and shows the main window; every test calls it after any rows it needs are
    // added, so the window sees them when it loads.
    void openMain();
    // Fills every required field with fixed values and the given code, leaving both date fields as
    // they are.
    void fill(const QString &code);
    RegistrationPanel *panel() const { return m_main->registrationPanel(); }

    // Created in init and deleted in cleanup, so each test function gets its own.
    ExamFolder *m_folder = nullptr;
    // Null until openMain runs; cleanup deletes it and resets it to null.
    MainWindow *m_main = nullptr;
};

void TestRegistrationPanel::init()
{
    // Test mode lets the tests script dialog answers and read each box back from the log instead
    // of waiting for a user.
    Dialogs::setTestMode(true);
    // 20 October 2022 is 28 Mehr 1401, which is why the expected dates below read "1401/07/28".
    Clock::setFixed(QDateTime(QDate(2022, 10, 20), QTime(10, 0)));
    m_folder = new ExamFolder;
}

void TestRegistrationPanel::openMain()
{
    // The main window is created per test, after init, so it loads against this test's folder and
    // fixed clock.
    m_main = new MainWindow;
    QString error;
    // A failed load ends the test here with the loader's own error text.
    QVERIFY2(m_main->load(&error), qPrintable(error));
    // The lambda captures the window pointer and uses the window as context object, so the
    // connection goes away when cleanup deletes it. Starting a test then reads from the window's
    // "Adodc1" record source and its clinic values.
    connect(m_main, &MainWindow::startTestRequested, m_main,
        [w = m_main] { StartTestByCode(w, child<RecordSource>(w, "Adodc1"), &w->clinicValues()); });
    m_main->show();
    // Focus checks below compare QApplication::focusWidget, which only reports a widget in the
    // active window.
    QApplication::setActiveWindow(m_main);
}

void TestRegistrationPanel::cleanup()
{
    // A test window left open by a test is deleted before the main window, so it does not outlive
    // the window it was started from.
    if (TestWindow *w = OpenTestWindow())
        delete w;
    delete m_main;
    m_main = nullptr;
    delete m_folder;
    m_folder = nullptr;
    // A null QDateTime clears the fixed time, and the interval goes back to its default, so
    // settings changed by one test do not leak into the next.
    Clock::setFixed(QDateTime());
    ClickGuard::setInterval(ClickGuard::kDefaultMs);
}

void TestRegistrationPanel::fill(const QString &code)
{
    RegistrationPanel *p = panel();
    child<QLineEdit>(p, "Text2_2")->setText(code);
    child<QLineEdit>(p, "Text2_0")->setText(QStringLiteral("سارا"));
    child<QLineEdit>(p, "Text2_1")->setText(QStringLiteral("کريمي"));
    // Index 1 of Combo1 is "دختر", which saveClosesAndKeepsTheFields expects in the Jens column.
    child<QComboBox>(p, "Combo1")->setCurrentIndex(1);
    // Setting the text of a non-editable combo selects the matching item; the value "7" also gives
    // the age used for scoring later.
    child<QComboBox>(p, "Combo2")->setCurrentText(QStringLiteral("7"));
    child<QLineEdit>(p, "Text2_3")->setText(QStringLiteral("اول دبستان"));
    child<QComboBox>(p, "Combo3")->setCurrentText(QStringLiteral("C"));
    child<QLineEdit>(p, "Text2_6")->setText(QStringLiteral("دکتر احمدي"));
}

void TestRegistrationPanel::layout_data()
{
    // Each row names a panel child and its expected rectangle in twips.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("code") << "Text2_2" << QRect(4680, 585, 825, 390);
    QTest::newRow("first name") << "Text2_0" << QRect(2835, 540, 1500, 390);
    QTest::newRow("family name") << "Text2_1" << QRect(90, 495, 1545, 390);
    QTest::newRow("sex") << "Combo1" << QRect(5130, 990, 915, 510);
    QTest::newRow("age") << "Combo2" << QRect(3825, 990, 915, 510);
    QTest::newRow("education") << "Text2_3" << QRect(1530, 1035, 1455, 390);
    QTest::newRow("group") << "Combo3" << QRect(135, 990, 915, 510);
    QTest::newRow("birth date") << "Text2_5" << QRect(4230, 1620, 1365, 390);
    QTest::newRow("examiner") << "Text2_6" << QRect(2070, 1620, 1365, 390);
    QTest::newRow("test date") << "Text2_4" << QRect(90, 1620, 1140, 390);
    QTest::newRow("save") << "Command4" << QRect(900, 2520, 1185, 465);
    QTest::newRow("cancel") << "Command5" << QRect(2790, 2520, 1185, 465);
}

void TestRegistrationPanel::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    openMain();
    auto *w = panel()->findChild<QWidget *>(name);
    QVERIFY(w);
    // Twips become pixels at 15 per pixel; for the code field, (4680, 585, 825, 390) becomes (312,
    // 39, 55, 26). Every row here divides evenly, so qRound only matters for new rows.
    const QRect px(qRound(twips.x() / 15.0), qRound(twips.y() / 15.0), qRound(twips.width() / 15.0),
        qRound(twips.height() / 15.0));
    QCOMPARE(w->geometry(), px);
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
        // Field colouring must come from the panel's style sheet, not from a sheet on each field.
        QVERIFY(w->styleSheet().isEmpty());
        QVERIFY(panel()->styleSheet().contains(QStringLiteral("#c0ffc0")));
        // The caption stands right of its field and fits its text.
        auto *caption = panel()->findChild<QLabel *>(QStringLiteral("Caption_") + name);
        QVERIFY(caption);
        QVERIFY(caption->x() > w->geometry().right());
        QVERIFY2(
            caption->fontMetrics().horizontalAdvance(caption->text()) <= caption->width(), qPrintable(caption->text()));
    }
}

void TestRegistrationPanel::tabOrderAndLists()
{
    openMain();
    RegistrationPanel *p = panel();
    QList<QWidget *> expected { child<QLineEdit>(p, "Text2_2"), child<QLineEdit>(p, "Text2_0"),
        child<QLineEdit>(p, "Text2_1"), child<QComboBox>(p, "Combo1"), child<QComboBox>(p, "Combo2"),
        child<QLineEdit>(p, "Text2_3"), child<QComboBox>(p, "Combo3"), child<QLineEdit>(p, "Text2_5"),
        child<QLineEdit>(p, "Text2_6"), child<QLineEdit>(p, "Text2_4"), child<QPushButton>(p, "Command4"),
        child<QPushButton>(p, "Command5") };
    // Each pair passes if the second widget follows directly, or after skipping widgets that take
    // no focus, such as labels between the fields.
    for (int i = 0; i + 1 < expected.size(); ++i)
        QCOMPARE(
            expected[i]->nextInFocusChain() == expected[i + 1] ||
                [&] {
                    QWidget *w = expected[i]->nextInFocusChain();
                    while (w && w->focusPolicy() == Qt::NoFocus)
                        w = w->nextInFocusChain();
                    return w == expected[i + 1];
                }(),
            true);
    // Combo1 holds exactly two items, in this order.
    QCOMPARE(child<QComboBox>(p, "Combo1")->count(), 2);
    QCOMPARE(child<QComboBox>(p, "Combo1")->itemText(0), QStringLiteral("پسر"));
    QCOMPARE(child<QComboBox>(p, "Combo1")->itemText(1), QStringLiteral("دختر"));
    QCOMPARE(child<QComboBox>(p, "Combo2")->count(), 6);
    QCOMPARE(child<QComboBox>(p, "Combo2")->itemText(5), QStringLiteral("10"));
    QCOMPARE(child<QComboBox>(p, "Combo3")->itemText(4), QStringLiteral("E"));
    // All three lists are non-editable and open with nothing selected, so a required choice cannot
    // be skipped by accident.
    for (QComboBox *c :
        { child<QComboBox>(p, "Combo1"), child<QComboBox>(p, "Combo2"), child<QComboBox>(p, "Combo3") }) {
        QVERIFY(!c->isEditable());
        QCOMPARE(c->currentText(), QString());
    }
}

void TestRegistrationPanel::openingSetsDatesCodeAndFocus()
{
    // The table already holds examinee 41, so opening the panel should propose 42, one past it.
    addExaminee(QStringLiteral("41"));
    openMain();
    // A stale test date shows that opening overwrites the field with today's date rather than
    // keeping it.
    child<QLineEdit>(panel(), "Text2_4")->setText(QStringLiteral("old"));
    // Command2 is the main window's button that shows the registration area.
    QTest::mouseClick(child<WrapButton>(m_main, "Command2"), Qt::LeftButton);
    QCOMPARE(m_main->area(), MainWindow::Area::Registration);
    QVERIFY(panel()->isVisible());
    QCOMPARE(child<QLineEdit>(panel(), "Text2_4")->text(), QStringLiteral("1401/07/28"));
    QCOMPARE(child<QLineEdit>(panel(), "Text2_5")->text(), QStringLiteral("1401/07/28"));
    QCOMPARE(child<QLineEdit>(panel(), "Text2_2")->text(), QStringLiteral("42"));
    // Focus goes to the first name, since the code is already proposed.
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(panel(), "Text2_0"));
}

void TestRegistrationPanel::emptyTableProposesNothing()
{
    openMain();
    child<QLineEdit>(panel(), "Text2_2")->setText(QStringLiteral("typed"));
    // With no examinees stored, showing the area proposes no code, so the typed one stays.
    m_main->showArea(MainWindow::Area::Registration);
    QCOMPARE(child<QLineEdit>(panel(), "Text2_2")->text(), QStringLiteral("typed"));
}

void TestRegistrationPanel::failedCheckNotifiesAndFocuses_data()
{
    // Each row empties one required field and names the notice expected for it.
    QTest::addColumn<QString>("cleared"); // objectName of the field left empty
    QTest::addColumn<QString>("message");
    QTest::newRow("code") << "Text2_2" << RequiredTexts::missingCode;
    QTest::newRow("first name") << "Text2_0" << RequiredTexts::missingFirstName;
    QTest::newRow("sex") << "Combo1" << RequiredTexts::missingSex;
    QTest::newRow("group") << "Combo3" << RequiredTexts::missingGroup;
    QTest::newRow("education") << "Text2_3" << RequiredTexts::missingEducation;
}

void TestRegistrationPanel::failedCheckNotifiesAndFocuses()
{
    QFETCH(QString, cleared);
    QFETCH(QString, message);
    openMain();
    m_main->showArea(MainWindow::Area::Registration);
    fill(QStringLiteral("3"));
    QWidget *field = panel()->findChild<QWidget *>(cleared);
    if (auto *e = qobject_cast<QLineEdit *>(field))
        e->clear();
    else
        qobject_cast<QComboBox *>(field)->setCurrentIndex(-1);
    // Draining the log first leaves only the boxes raised by the click below.
    Dialogs::takeLog();
    QTest::mouseClick(child<QPushButton>(panel(), "Command4"), Qt::LeftButton);
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().kind, QStringLiteral("notice"));
    QCOMPARE(log.first().title, QStringLiteral("پيام"));
    QCOMPARE(log.first().text, message);
    // The failed check moves focus to the emptied field, keeps the registration area shown and
    // stores no row.
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(m_main->area(), MainWindow::Area::Registration);
    QCOMPARE(storedRows("IDE"), 0);
}

void TestRegistrationPanel::duplicateKeepsThePanelOpen()
{
    addExaminee(QStringLiteral("3"));
    openMain();
    m_main->showArea(MainWindow::Area::Registration);
    // "3 " with a trailing blank must still clash with the stored "3", while the field keeps
    // exactly what was typed.
    fill(QStringLiteral("3 "));
    Dialogs::takeLog();
    QTest::mouseClick(child<QPushButton>(panel(), "Command4"), Qt::LeftButton);
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().text, RegistrationTexts::duplicateCode);
    QCOMPARE(m_main->area(), MainWindow::Area::Registration);
    QCOMPARE(child<QLineEdit>(panel(), "Text2_2")->text(), QStringLiteral("3 "));
    QCOMPARE(child<QLineEdit>(panel(), "Text2_0")->text(), QStringLiteral("سارا"));
    // Only the row added before the test exists; the duplicate was not stored.
    QCOMPARE(storedRows("IDE"), 1);
}

void TestRegistrationPanel::saveClosesAndKeepsTheFields()
{
    // Stored examinee 1 makes the panel propose code 2, which fill then overwrites with the same
    // value.
    addExaminee(QStringLiteral("1"));
    openMain();
    QTest::mouseClick(child<WrapButton>(m_main, "Command2"), Qt::LeftButton);
    fill(QStringLiteral("2"));
    Dialogs::takeLog();
    QTest::mouseClick(child<QPushButton>(panel(), "Command4"), Qt::LeftButton);
    // A good save raises no box at all and switches the main window to the Credits area.
    QVERIFY(Dialogs::takeLog().isEmpty()); // no confirmation
    QCOMPARE(m_main->area(), MainWindow::Area::Credits);
    QCOMPARE(storedField("IDE", "2", "Jens"), QStringLiteral("دختر"));
    QCOMPARE(storedField("IDE", "2", "Group"), QStringLiteral("C"));
    // The test date stored is today's date from the fixed clock, 1401/07/28.
    QCOMPARE(storedField("IDE", "2", "DateEjra"), QStringLiteral("1401/07/28"));
    // Saving also creates the examinee's Answer row under the same code.
    QCOMPARE(storedField("Answer", "2", "Code"), QStringLiteral("2"));
    // Opening again: the last examinee's details, a new code and new dates.
    Clock::setFixed(QDateTime(QDate(2022, 10, 21), QTime(9, 0)));
    QTest::mouseClick(child<WrapButton>(m_main, "Command2"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(panel(), "Text2_0")->text(), QStringLiteral("سارا"));
    QCOMPARE(child<QComboBox>(panel(), "Combo3")->currentText(), QStringLiteral("C"));
    // The proposed code is one past the highest stored, now 2, which gives 3.
    QCOMPARE(child<QLineEdit>(panel(), "Text2_2")->text(), QStringLiteral("3"));
    QCOMPARE(child<QLineEdit>(panel(), "Text2_4")->text(), QStringLiteral("1401/07/29"));
}

void TestRegistrationPanel::databaseErrorIsShown()
{
    openMain();
    QSqlQuery q(Database::connection(Database::File::Examinee));
    // The trigger makes every insert into Answer abort with a database-locked error.
    QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER locked BEFORE INSERT ON Answer "
                                  "BEGIN SELECT RAISE(ABORT, 'database is locked'); END")));
    m_main->showArea(MainWindow::Area::Registration);
    fill(QStringLiteral("8"));
    Dialogs::takeLog();
    QTest::mouseClick(child<QPushButton>(panel(), "Command4"), Qt::LeftButton);
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    QCOMPARE(log.size(), 1);
    // A database failure is shown as a "message" box titled "خطا", unlike the "notice" boxes of
    // the field checks.
    QCOMPARE(log.first().kind, QStringLiteral("message"));
    QCOMPARE(log.first().title, QStringLiteral("خطا"));
    QCOMPARE(log.first().text, DataTexts::storeFailed);
    QCOMPARE(m_main->area(), MainWindow::Area::Registration);
    // No IDE row remains even though the trigger only blocks the Answer insert, so a failed save
    // leaves both tables without the new examinee.
    QCOMPARE(storedRows("IDE"), 0);
}

void TestRegistrationPanel::cancelStoresNothing()
{
    openMain();
    QTest::mouseClick(child<WrapButton>(m_main, "Command2"), Qt::LeftButton);
    fill(QStringLiteral("9"));
    // Command5 cancels: the area returns to Credits, nothing is stored, and the typed values stay
    // in the fields.
    QTest::mouseClick(child<QPushButton>(panel(), "Command5"), Qt::LeftButton);
    QCOMPARE(m_main->area(), MainWindow::Area::Credits);
    QCOMPARE(storedRows("IDE"), 0);
    QCOMPARE(child<QLineEdit>(panel(), "Text2_2")->text(), QStringLiteral("9"));
}

void TestRegistrationPanel::dates_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("test");
    QTest::addColumn<QString>("age"); // picked before the dates are typed; "" leaves the list empty
    QTest::addColumn<int>("answer"); // to the age question, if one is asked
    QTest::addColumn<QStringList>("shown"); // "kind:text" of every box
    QTest::addColumn<QString>("exactAge");
    QTest::addColumn<QString>("focus"); // objectName of the focused field when Save stops
    QTest::addColumn<QStringList>("stored"); // DateTavalod, DateEjra, Sen, AgeMonths; empty: nothing stored

    // Persian digits with padded parts; the test date below has an unpadded month and day, and
    // both must be stored in Latin digits as yyyy/mm/dd.
    const QString birth = QStringLiteral("۱۳۹۴/۰۱/۱۵");
    const QString test = QStringLiteral("۱۴۰۱/۵/۲۰");
    // From 1394/01/15 to 1401/05/20 is 7 years, 4 months and 5 days; the days are dropped, so
    // AgeMonths is 7 × 12 + 4 = 88.
    const QString exact = QStringLiteral("7 سال و 4 ماه");
    const QString question
        = QStringLiteral("message:") + DateTexts::ageMismatch(QStringLiteral("6"), ReadExamineeDates(birth, test));
    const QStringList agreed = { "1394/01/15", "1401/05/20", "7", "88" };
    // With no age picked, saving takes 7 from the dates without asking.
    QTest::newRow("persian digits, list set from the dates")
        << birth << test << "" << 0 << QStringList() << exact << "" << agreed;
    // Yes keeps the picked age 6 in Sen while AgeMonths still comes from the dates.
    QTest::newRow("mismatch, yes") << birth << test << "6" << int(QMessageBox::Yes) << QStringList { question } << exact
                                   << "" << QStringList { "1394/01/15", "1401/05/20", "6", "88" };
    // No stops the save and sends focus to the age list.
    QTest::newRow("mismatch, no") << birth << test << "6" << int(QMessageBox::No) << QStringList { question } << exact
                                  << "Combo2" << QStringList();
    // A birth date equal to today's test date counts as no birth date: no exact age is shown and
    // AgeMonths stays empty.
    QTest::newRow("today twice: no birth date") << "1401/07/28"
                                                << "1401/07/28"
                                                << "6" << 0 << QStringList() << ""
                                                << "" << QStringList { "1401/07/28", "1401/07/28", "6", "" };
    QTest::newRow("empty birth date") << "" << test << "6" << 0 << QStringList() << ""
                                      << "" << QStringList { "", "1401/05/20", "6", "" };
    // Mehr, the seventh month, has only 30 days, so the 31st is rejected and focus goes to the
    // birth date.
    QTest::newRow("31 Mehr") << "1394/07/31" << test << "6" << 0
                             << QStringList { "notice:" + DateTexts::invalidBirthDate } << ""
                             << "Text2_5" << QStringList();
    QTest::newRow("letters for the test date")
        << birth << "abc"
        << "7" << 0 << QStringList { "notice:" + DateTexts::invalidTestDate } << ""
        << "Text2_4" << QStringList();
    // A birth date one day after the test date is rejected and focus goes to the birth date.
    QTest::newRow("born after the test") << "1401/05/21"
                                         << "1401/05/20"
                                         << "7" << 0 << QStringList { "notice:" + DateTexts::birthAfterTest } << ""
                                         << "Text2_5" << QStringList();
}

// Registration end to end with the dates as a clinician types them.
void TestRegistrationPanel::dates()
{
    QFETCH(QString, birth);
    QFETCH(QString, test);
    QFETCH(QString, age);
    QFETCH(int, answer);
    QFETCH(QStringList, shown);
    QFETCH(QString, exactAge);
    QFETCH(QString, focus);
    QFETCH(QStringList, stored);
    openMain();
    QTest::mouseClick(child<WrapButton>(m_main, "Command2"), Qt::LeftButton);
    // Right after opening, both date fields hold today, which counts as no birth date, so the
    // label is blank.
    QCOMPARE(child<QLabel>(panel(), "LblAge")->text(), QString()); // today twice
    fill(QStringLiteral("5"));
    // findText("") gives -1, so the row with an empty age clears the selection that fill made.
    child<QComboBox>(panel(), "Combo2")->setCurrentIndex(child<QComboBox>(panel(), "Combo2")->findText(age));
    child<QLineEdit>(panel(), "Text2_5")->setText(birth);
    child<QLineEdit>(panel(), "Text2_4")->setText(test);
    QCOMPARE(child<QLabel>(panel(), "LblAge")->text(), exactAge);
    // The label must be wide enough for the longest age it can show, 10 years and 11 months.
    QVERIFY(child<QLabel>(panel(), "LblAge")->fontMetrics().horizontalAdvance(QStringLiteral("10 سال و 11 ماه"))
        <= child<QLabel>(panel(), "LblAge")->contentsRect().width());
    // A zero answer means the row expects no question, so no answer is scripted.
    if (answer)
        Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    Dialogs::takeLog();
    QTest::mouseClick(child<QPushButton>(panel(), "Command4"), Qt::LeftButton);
    QStringList log;
    for (const Dialogs::Shown &s : Dialogs::takeLog())
        log << s.kind + QLatin1Char(':') + s.text;
    QCOMPARE(log, shown);
    // An empty stored list means the save must stop: the registration area stays and the typed
    // dates are kept exactly as typed.
    if (stored.isEmpty()) {
        QCOMPARE(m_main->area(), MainWindow::Area::Registration);
        QCOMPARE(storedRows("IDE"), 0);
        QCOMPARE(storedRows("Answer"), 0);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(child<QLineEdit>(panel(), "Text2_5")->text(), birth);
        QCOMPARE(child<QLineEdit>(panel(), "Text2_4")->text(), test);
        return;
    }
    QCOMPARE(m_main->area(), MainWindow::Area::Credits);
    QStringList now;
    // The four columns are read in the order the data rows list them.
    for (const char *f : { "DateTavalod", "DateEjra", "Sen", "AgeMonths" })
        now << storedField("IDE", "5", QLatin1String(f));
    QCOMPARE(now, stored);
    QCOMPARE(storedField("Answer", "5", "Code"), QStringLiteral("5"));
}

void TestRegistrationPanel::startByCode_data()
{
    // Codes are added in order, and the last one is the examinee the test window must show.
    QTest::addColumn<QStringList>("registered");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("shown"); // kinds and texts, in order
    QTest::addColumn<bool>("opens");
    // An input box is logged as its title and text joined by "|"; see the formatting in
    // startByCode.
    const QString input = QStringLiteral("input: Enter Code | Plese Insert Code ");
    // With nobody registered, no code is asked for at all and no test window opens.
    QTest::newRow("nobody registered") << QStringList() << "1" << true << QStringList() << false;
    // Cancelling the input box and confirming it empty give the same notice.
    QTest::newRow("cancel") << QStringList { "07" } << "" << false
                            << QStringList { input, "notice: " + RegistrationTexts::startEmptyCode } << false;
    QTest::newRow("empty") << QStringList { "07" } << "" << true
                           << QStringList { input, "notice: " + RegistrationTexts::startEmptyCode } << false;
    // Codes are matched as text, so "7" does not find "07".
    QTest::newRow("7 is not 07") << QStringList { "07" } << "7" << true
                                 << QStringList { input, "notice: " + RegistrationTexts::startUnknownCode } << false;
    // Unlike the duplicate check when saving, a trailing blank is not ignored here.
    QTest::newRow("trailing blank") << QStringList { "07" } << "07 " << true
                                    << QStringList { input, "notice: " + RegistrationTexts::startUnknownCode } << false;
    // A code containing an apostrophe must be found like any other.
    QTest::newRow("apostrophe") << QStringList { "1", "a'b" } << "a'b" << true << QStringList { input } << true;
    QTest::newRow("found") << QStringList { "1", "07" } << "07" << true << QStringList { input } << true;
    // Typed on a Persian or Arabic keyboard: the same code (the examinee's is the last registered).
    QTest::newRow("Persian digits") << QStringList { "1", "07" } << "\u06F0\u06F7" << true << QStringList { input }
                                    << true;
    QTest::newRow("Arabic-Indic digits") << QStringList { "1", "07" } << "\u0660\u0667" << true << QStringList { input }
                                         << true;
}

void TestRegistrationPanel::startByCode()
{
    QFETCH(QStringList, registered);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QStringList, shown);
    QFETCH(bool, opens);
    for (const QString &code : registered)
        addExaminee(code);
    openMain();
    m_main->showArea(MainWindow::Area::Registration);
    // A value typed before starting shows that the panel is left as it was while the test window
    // is open.
    child<QLineEdit>(panel(), "Text2_1")->setText(QStringLiteral("kept"));
    Dialogs::takeLog();
    // The second argument says whether the input box is confirmed; false stands for cancelling it.
    Dialogs::setNextInput(typed, ok);
    QTest::mouseClick(child<WrapButton>(m_main, "Command3"), Qt::LeftButton);
    QStringList log;
    for (const Dialogs::Shown &s : Dialogs::takeLog())
        log << (s.kind == QLatin1String("input") ? QStringLiteral("input: %1|%2").arg(s.title, s.text)
                                                 : s.kind + QStringLiteral(": ") + s.text);
    QCOMPARE(log, shown);
    TestWindow *test = OpenTestWindow();
    QCOMPARE(test != nullptr, opens);
    // The main window hides while a test window is open and is shown again when it closes.
    QCOMPARE(m_main->isVisible(), !opens);
    if (!opens)
        return;
    QVERIFY(test->isVisible());
    const QString code = registered.last();
    // The key label and both record sources of the test window must all be on the examinee's code.
    QCOMPARE(child<QLabel>(test, "Lblkey")->text(), code);
    QCOMPARE(child<RecordSource>(test, "Adodc2")->field(QStringLiteral("Code")), code);
    QCOMPARE(child<RecordSource>(test, "Adodc1")->field(QStringLiteral("Code")), code);
    // Closing the test window brings the main window back as it was.
    test->close();
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->area(), MainWindow::Area::Registration);
    QCOMPARE(child<QLineEdit>(panel(), "Text2_1")->text(), QStringLiteral("kept"));
}

void TestRegistrationPanel::retestAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

// Starting a test over stored answers asks first, naming the child; No
// leaves everything as it was.
void TestRegistrationPanel::retestAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, opens);
    // Examinee 5 is registered at age 7 with the first and family names that the question must
    // name.
    addExaminee(QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("مينا"), QStringLiteral("كريمي"));
    {
        QSqlQuery q(Database::connection(Database::File::Examinee));
        // A stored answer to item 3 makes code 5 count as already tested.
        QVERIFY(q.exec(QStringLiteral("UPDATE Answer SET \"3\" = '4' WHERE Code = '5'")));
    }
    openMain();
    Dialogs::takeLog();
    Dialogs::setNextInput(QStringLiteral("5"));
    Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    QTest::mouseClick(child<WrapButton>(m_main, "Command3"), Qt::LeftButton);
    const QList<Dialogs::Shown> log = Dialogs::takeLog();
    // Two boxes in order: the code input, then the retest question with Yes and No buttons.
    QCOMPARE(log.size(), 2);
    QCOMPARE(
        log[1].text, RegistrationTexts::startRetestQuestion.arg(QStringLiteral("5"), QStringLiteral("مينا كريمي")));
    QCOMPARE(log[1].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(OpenTestWindow() != nullptr, opens);
    QCOMPARE(m_main->isVisible(), !opens);
    QSqlQuery q(Database::connection(Database::File::Examinee));
    // The stored answer survives either way; the answer only decides whether the test window
    // opens.
    QVERIFY(q.exec(QStringLiteral("SELECT \"3\" FROM Answer WHERE Code = '5'")) && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("4"));
}

void TestRegistrationPanel::startTwiceGivesAFreshWindow()
{
    addExaminee(QStringLiteral("1"));
    addExaminee(QStringLiteral("2"));
    openMain();
    Dialogs::setNextInput(QStringLiteral("1"));
    QTest::mouseClick(child<WrapButton>(m_main, "Command3"), Qt::LeftButton);
    QPointer<TestWindow> first = OpenTestWindow();
    QVERIFY(first);
    // Starting the first window changes its state, so a reused window would not look like a fresh
    // one.
    first->StartTest();
    first->close();
    // Closing schedules the window for deletion; flushing the deferred deletes makes the QPointer
    // go null if it was deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first); // unloaded with its state
    Dialogs::setNextInput(QStringLiteral("2"));
    QTest::mouseClick(child<WrapButton>(m_main, "Command3"), Qt::LeftButton);
    TestWindow *second = OpenTestWindow();
    QVERIFY(second);
    QCOMPARE(child<QLabel>(second, "Lblkey")->text(), QStringLiteral("2"));
    // The second window opens in its starting state, with Txt1 hidden and Command7 shown, unlike
    // the first window after StartTest.
    QVERIFY(!child<QLineEdit>(second, "Txt1")->isVisible());
    QVERIFY(child<QPushButton>(second, "Command7")->isVisible());
}

void TestRegistrationPanel::registerTestAndScore()
{
    // A zero interval lets the many clicks below pass at once; cleanup restores the default.
    ClickGuard::setInterval(0);
    TestContent content;
    QString error;
    // The item keys come from the shipped content, loaded from the directory set at build time.
    QVERIFY2(content.load(QStringLiteral(PELORIN_CONTENT_DIR), &error), qPrintable(error));
    addExaminee(QStringLiteral("1"));
    openMain();

    // Register.
    QTest::mouseClick(child<WrapButton>(m_main, "Command2"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>(panel(), "Text2_2")->text(), QStringLiteral("2"));
    // The proposed code 2 is kept, so that the test can be started by that code below.
    fill(child<QLineEdit>(panel(), "Text2_2")->text());
    QTest::mouseClick(child<QPushButton>(panel(), "Command4"), Qt::LeftButton);
    QCOMPARE(m_main->area(), MainWindow::Area::Credits);

    // Start the test by its code.
    Dialogs::setNextInput(QStringLiteral("2"));
    QTest::mouseClick(child<WrapButton>(m_main, "Command3"), Qt::LeftButton);
    TestWindow *test = OpenTestWindow();
    QVERIFY(test);
    QVERIFY(!m_main->isVisible());
    // Label Lblscore_39 of the test window shows the examinee's first and family names.
    QCOMPARE(child<QLabel>(test, QStringLiteral("Lblscore_%1").arg(39))->text(), QStringLiteral("سارا کريمي"));
    // Command7 starts the test at item 1.
    QTest::mouseClick(child<QPushButton>(test, "Command7"), Qt::LeftButton);

    // The child answers: items 1 to 24 right, the rest with the next option.
    QStringList given;
    for (int i = 1; i <= 36; ++i) {
        const int key = content.items().at(i - 1).key;
        // key % 6 + 1 always differs from a key of 1 to 6 and stays in that range: key 6 gives 1
        // and key 3 gives 4.
        const int option = i <= 24 ? key : key % 6 + 1;
        given << QString::number(option);
        QCOMPARE(test->visibleItem(), i);
        // Each option of each item has a hot spot named Lbl<option>_<item>.
        HotSpot *spot = child<HotSpot>(test, QStringLiteral("Lbl%1_%2").arg(option).arg(i));
        // The press is sent to the window at the spot's centre in window coordinates, so it goes
        // through the window's own mouse handling.
        QTest::mouseClick(test->windowHandle(), Qt::LeftButton, {}, spot->mapTo(test, spot->rect().center()));
        // Each answer is written to the Answer row as soon as it is given.
        QCOMPARE(storedField("Answer", "2", QString::number(i)), QString::number(option));
    }
    // After the last item the window stays on item 36.
    QCOMPARE(test->visibleItem(), 36);
    QTest::mouseClick(child<QPushButton>(test, "Command4"), Qt::LeftButton);

    // The expected IQ comes from the fixture norms for 24 right answers at age 7.
    const QString iq = fixtureIq(24, 7);
    QCOMPARE(child<QLabel>(test, "Lblkham")->text(), QStringLiteral("24"));
    QCOMPARE(child<QLabel>(test, "Lblhoosh")->text(), iq);
    QCOMPARE(child<QLabel>(test, "LblN2")->text(), QStringLiteral("بهنجار يا متوسط بالا Bright Normal"));
    QCOMPARE(storedField("IDE", "2", "NKham"), QStringLiteral("24"));
    QCOMPARE(storedField("IDE", "2", "Hooshbahr"), iq);
    QCOMPARE(storedField("IDE", "2", "RDarsadi"), fixturePercentile(24, 7));
    // Scoring touches only the examinee being tested; examinee 1 keeps no raw score.
    QCOMPARE(storedField("IDE", "1", "NKham"), QString());
    for (int i = 1; i <= 36; ++i)
        QCOMPARE(storedField("Answer", "2", QString::number(i)), given.at(i - 1));

    // Command6 closes the test and shows the main window on the Credits area.
    QTest::mouseClick(child<QPushButton>(test, "Command6"), Qt::LeftButton);
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->area(), MainWindow::Area::Credits);
}

// Pictures for docs/, taken when PELORIN_SCREENSHOT_DIR names a folder
// (run under Xvfb with QT_QPA_PLATFORM=xcb for the real look).
void TestRegistrationPanel::screenshots()
{
    const QString out = qEnvironmentVariable("PELORIN_SCREENSHOT_DIR");
    if (out.isEmpty())
        QSKIP("PELORIN_SCREENSHOT_DIR not set");
    ClickGuard::setInterval(0);
    // The pictures show the shipped demonstration norms, not the fixture's.
    {
        QVector<Schema::NormsRow> norms;
        QString error;
        QVERIFY2(
            Schema::readNormsCsv(QStringLiteral(PELORIN_CONTENT_DIR "/norms.csv"), &norms, &error), qPrintable(error));
        QSqlQuery q(Database::connection(Database::File::Examinee));
        // PPP is emptied and refilled from norms.csv. Each insert binds the code followed by the
        // IQ and percentile values, thirteen values in all.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM PPP")));
        for (const Schema::NormsRow &row : norms) {
            q.prepare(QStringLiteral("INSERT INTO PPP VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
            q.addBindValue(row.code);
            for (const QString &v : row.iq + row.percentile)
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
    }
    TestContent content;
    QString contentError;
    QVERIFY2(content.load(QStringLiteral(PELORIN_CONTENT_DIR), &contentError), qPrintable(contentError));
    const QVector<int> key = content.answerKey();
    // A plausible child: right on the first 22 items, then wrong.
    auto choice = [&](int item) { return item <= 22 ? key[item - 1] : key[item - 1] % 6 + 1; };
    addExaminee(QStringLiteral("1"));
    openMain();
    QTest::mouseClick(child<WrapButton>(m_main, "Command2"), Qt::LeftButton);
    fill(child<QLineEdit>(panel(), "Text2_2")->text());
    child<QLineEdit>(panel(), "Text2_0")->setText(QStringLiteral("محمدحسين"));
    child<QLineEdit>(panel(), "Text2_1")->setText(QStringLiteral("شريعتمداري"));
    child<QLineEdit>(panel(), "Text2_5")->setText(QStringLiteral("۱۳۹۴/۳/۱۲"));
    // Short waits let the widgets paint before each grab.
    QTest::qWait(200);
    QVERIFY(m_main->grab().save(out + QStringLiteral("/registration_panel.png")));
    QTest::mouseClick(child<QPushButton>(panel(), "Command4"), Qt::LeftButton);

    Dialogs::setNextInput(QStringLiteral("2"));
    QTest::mouseClick(child<WrapButton>(m_main, "Command3"), Qt::LeftButton);
    TestWindow *test = OpenTestWindow();
    QVERIFY(test);
    QVERIFY(QTest::qWaitForWindowActive(test));
    QTest::qWait(100);
    QTest::mouseClick(child<QPushButton>(test, "Command7"), Qt::LeftButton);
    // Answers are recorded directly through RecordAnswer instead of clicking hot spots.
    for (int i = 1; i <= 7; ++i)
        test->RecordAnswer(i, choice(i));
    QTest::qWait(200);
    QVERIFY(test->grab().save(out + QStringLiteral("/test_window_item.png")));
    for (int i = 8; i <= 36; ++i)
        test->RecordAnswer(i, choice(i));
    QTest::mouseClick(child<QPushButton>(test, "Command4"), Qt::LeftButton);
    QTest::qWait(200);
    QVERIFY(test->grab().save(out + QStringLiteral("/result_panel.png")));
    // Command8 opens the scoring sheet preview, found below as the visible ReportPreview among the
    // top-level widgets.
    QTest::mouseClick(child<QPushButton>(test, "Command8"), Qt::LeftButton);
    ReportPreview *preview = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<ReportPreview *>(w); p && p->isVisible())
            preview = p;
    }
    QVERIFY(preview);
    QTest::qWait(300);
    QVERIFY(preview->grab().save(out + QStringLiteral("/scoring_sheet_preview.png")));
    QString error;
    QVERIFY2(preview->report().writePdf(out + QStringLiteral("/scoring_sheet.pdf"), &error), qPrintable(error));
}

// QTEST_MAIN creates the QApplication and runs every private slot of the class in order.
QTEST_MAIN(TestRegistrationPanel)
#include "tst_registrationpanel.moc"
