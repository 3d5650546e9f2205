/*
 * Drives the records window's export button with dialogs in test mode and checks the written file
 * against what the grid shows. init links the shipped content into a fresh program folder, stores
 * examinees, loads and shows the window, and waits until its list is read. cleanup deletes the
 * window and then the folder. exportVia queues the path the save dialog will return, clicks export
 * and flattens the dialog log into one string. exportedCodes reads the CSV back and keeps the
 * first column of each data row. The data-driven tests filter the grid, answer the replace
 * question, or name a target that cannot be written.
 */
#include "ExportFixture.h"
#include "ReadBack.h"
#include "common/Dialogs.h"
#include "export/ExportTexts.h"
#include "records/window/RecordsWindow.h"
#include "tests/common/Children.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableView>

using namespace ExportFixture;

// The records window's export: the rows its grid shows, to the chosen file.
class TestRecordsExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void exportsWhatTheGridShows_data();
    void exportsWhatTheGridShows();
    void replacingAsksFirst_data();
    void replacingAsksFirst();
    void failureIsShown_data();
    void failureIsShown();

private:
    QString exportVia(const QString &path);
    QStringList exportedCodes(const QString &path);

    // Created in init and deleted in cleanup after the window, so each test function starts over a
    // new folder.
    ProgramFolder *m_folder = nullptr;
    RecordsWindow *m_window = nullptr;
    // One output folder for the whole test object, so a test that reuses a file name must remove
    // its leftover file itself.
    QTemporaryDir m_out;
};

void TestRecordsExport::init()
{
    // Switched on before anything is built, so dialogs go through the queued answers and the log
    // that exportVia reads.
    Dialogs::setTestMode(true);
    m_folder = new ProgramFolder;
    // The content link must exist before openAll. On failure QVERIFY returns from init and the
    // test function fails.
    QVERIFY(QFile::link(QStringLiteral(PELORIN_CONTENT_DIR), AppPaths::contentDir()));
    QVERIFY(m_folder->openAll());
    // Examinees are stored before the window loads, so its first read of the list already sees
    // them.
    store(examinees(), contentKey());
    m_window = new RecordsWindow(nullptr, nullptr);
    QString error;
    QVERIFY2(m_window->load(&error), qPrintable(error));
    m_window->show();
    // The list is read after show rather than inside load, so grid checks only begin once this
    // wait has passed.
    QTRY_VERIFY(m_window->isListRead());
}

void TestRecordsExport::cleanup()
{
    // The window goes before the folder it reads from, and test mode is switched off last.
    delete m_window;
    m_window = nullptr;
    delete m_folder;
    m_folder = nullptr;
    Dialogs::setTestMode(false);
}

QString TestRecordsExport::exportVia(const QString &path)
{
    // The path is queued first because the save dialog is asked for inside the click handler.
    Dialogs::setNextFile(path);
    QTest::mouseClick(child<QPushButton>(m_window, "CommandExport"), Qt::LeftButton);
    QStringList shown;
    // Each logged dialog becomes kind:detail, with the filter for a save dialog and the text for
    // any other kind. Entries are joined by '|', e.g. "save:<filters>|notice:<text>".
    for (const Dialogs::Shown &s : Dialogs::takeLog())
        shown << s.kind + QLatin1Char(':') + (s.kind == QLatin1String("save") ? s.filter : s.text);
    return shown.join(QLatin1Char('|'));
}

QStringList TestRecordsExport::exportedCodes(const QString &path)
{
    QFile f(path);
    // Open and parse failures come back as a one-element list, so the caller's QCOMPARE fails and
    // prints the reason.
    if (!f.open(QIODevice::ReadOnly))
        return { QStringLiteral("unreadable") };
    bool bom = false;
    QVector<QStringList> rows;
    QString error;
    if (!ReadBack::parseCsv(f.readAll(), &bom, &rows, &error))
        return { error };
    QStringList codes;
    // Row 0 is the header line and is skipped, so a file holding only a header gives an empty
    // list.
    for (int r = 1; r < rows.size(); ++r)
        codes << rows[r].first();
    return codes;
}

void TestRecordsExport::exportsWhatTheGridShows_data()
{
    // box is the objectName of the filter combo (empty means no filter), text is what is typed or
    // picked there, and codes are the first-column values expected, in grid order.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    // Codes stay text, so "07" keeps its leading zero in the grid and in the file.
    QTest::newRow("full list") << QString() << QString() << QStringList { "1", "07", "12", "5", "99" };
    QTest::newRow("last name") << "DataCombo1" << QStringLiteral("O'Neil") << QStringList { "1" };
    QTest::newRow("first name") << "DataCombo6" << QStringLiteral("Zoë") << QStringList { "5" };
    QTest::newRow("group A") << "Combo3" << QStringLiteral("A") << QStringList { "1", "99" };
    // A filter that matches no one: the grid is empty, and the exported file is expected to hold
    // no data rows.
    QTest::newRow("no match") << "DataCombo1" << QStringLiteral("نيست") << QStringList();
}

void TestRecordsExport::exportsWhatTheGridShows()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    if (!box.isEmpty()) {
        auto *combo = m_window->findChild<QComboBox *>(box);
        QVERIFY(combo);
        // Editable combos take the typed text. Fixed ones are set by index, and findText gives -1
        // for a missing entry, which clears the selection.
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    }
    QStringList grid;
    // Column 0 of the grid's model, read row by row, is the reference the export must match.
    for (int r = 0; r < child<QTableView>(m_window, "DataGrid1")->model()->rowCount(); ++r)
        grid << child<QTableView>(m_window, "DataGrid1")->model()->index(r, 0).data().toString();
    QCOMPARE(grid, codes);
    const QString path = m_out.filePath(QStringLiteral("list.csv"));
    // Removing an earlier row's file means no replace question is asked, so the log is just the
    // save dialog and then the notice.
    QFile::remove(path);
    const QString shown = exportVia(path);
    // The save dialog must offer the three filters in this order, and the export must end in a
    // notice. The notice text is not checked.
    QVERIFY2(
        shown.startsWith(QLatin1String("save:Excel (*.xlsx);;SPSS (*.sav);;CSV (*.csv)|notice:")), qPrintable(shown));
    QCOMPARE(exportedCodes(path), codes);
    // The full report lists the same rows: the grid's source stays as it was.
    QCOMPARE(child<RecordSource>(m_window, "Adodc2")->rowCount(), codes.size());
}

void TestRecordsExport::replacingAsksFirst_data()
{
    // answer is the button the replace question returns, and replaced says whether the old file
    // must have been overwritten.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestRecordsExport::replacingAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    // Three bytes already sit at the target, so the export has to ask before writing over them.
    const QString path = m_out.filePath(QStringLiteral("again.sav"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Queued before exportVia, because the question is asked during the click.
    Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    const QString shown = exportVia(path);
    // The replace question must appear in the log whatever the answer.
    QVERIFY2(shown.contains(QStringLiteral("message:اين فايل وجود دارد. آيا جايگزين شود؟")), qPrintable(shown));
    ReadBack::SavFile sav;
    QString error;
    // readSav succeeds only once the file has been rewritten. The leftover "old" bytes are
    // expected not to parse, so the No row expects false.
    QCOMPARE(ReadBack::readSav(path, &sav, &error), replaced);
    if (replaced)
        QCOMPARE(sav.rows.size(), 5);
}

void TestRecordsExport::failureIsShown_data()
{
    QTest::addColumn<QString>("name"); // below the test's folder
    QTest::addColumn<QString>("shown"); // the message box; %1 the test's folder
    // The export never creates the missing subfolder. %1 stands for the temporary folder and is
    // filled in at compare time, including the one passed in through noFolder.arg.
    QTest::newRow("no such folder") << "missing/list.xlsx"
                                    << QStringLiteral("message:خروجي ذخيره نشد\n%1/missing/list.xlsx: ")
            + ExportTexts::noFolder.arg("%1/missing");
    // For an unknown extension the message names the file by its bare name only.
    QTest::newRow("no such type") << "list.pdf"
                                  << QStringLiteral("message:خروجي ذخيره نشد\nlist.pdf: ") + ExportTexts::unknownType;
}

// The box says in Persian what went wrong: apart from the file's name, no
// word of English.
void TestRecordsExport::failureIsShown()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    // section(…, 1) drops the first log entry, the save dialog, and keeps everything after the
    // first '|'.
    const QString said = exportVia(m_out.filePath(name)).section(QLatin1Char('|'), 1);
    QCOMPARE(said, shown.replace(QLatin1String("%1"), m_out.path()));
    // Latin letters only in the names of the file, its folder and the formats.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]+"));
    static const QStringList names = { "message", "missing", "list", "xlsx", "pdf", "sav", "csv" };
    // The temporary path is cut out first because it may hold any Latin letters. Every remaining
    // run of Latin letters must then be one of the allowed words.
    for (auto it = latin.globalMatch(QString(said).remove(m_out.path())); it.hasNext();) {
        const QString word = it.next().captured();
        QVERIFY2(names.contains(word), qPrintable(word));
    }
    // Neither failure leaves a file behind or creates the missing folder.
    QVERIFY(!QFileInfo::exists(m_out.filePath(QStringLiteral("list.pdf"))));
    QVERIFY(!QFileInfo::exists(m_out.filePath(QStringLiteral("missing"))));
}

QTEST_MAIN(TestRecordsExport)
#include "tst_recordsexport.moc"
