/*
 * Exports the fixture's examinee database to CSV, XLSX and SAV and reads each file back to compare
 * it with expectedRows. Before each test, init opens a new ProgramFolder and stores the fixture
 * examinees under contentKey, and cleanup deletes the folder. exportTo is the common path for the
 * round trips: it opens the IDE and Answer sources, filters them if asked, reads the final
 * latencies and writes m_out/out.<suffix>. A workbook is checked twice through the same
 * checkSheet, once as ReadBack reads it and once as an external openpyxl script reads it. Other
 * tests cover number and seconds text, CSV quoting within its claimed room, failure messages and
 * leftover files, a full disk, and the pelorin-export tool run as a separate process.
 */
#include "ExportFixture.h"
#include "ReadBack.h"
#include "data/DataTexts.h"
#include "export/CsvField.h"
#include "export/ExportFile.h"
#include "export/ExportTable.h"
#include "export/ExportTexts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace ExportFixture;

namespace {

// Number columns of the export: a plainly written number there is a number.
bool numberColumn(const QString &name)
{
    // A column is a number column by exact name or by its first letter (A, C or T); only in such
    // columns does checkSheet expect a numeric cell, and only when the stored text is also a plain
    // number.
    static const QStringList names = { "Code", "Sen", "NKham", "Hooshbahr", "RDarsadi" };
    return names.contains(name) || name.startsWith(QLatin1Char('A')) || name.startsWith(QLatin1Char('C'))
        || name.startsWith(QLatin1Char('T'));
}

// Returns true only for an optional minus, an integer part with no leading zero unless it is a
// lone 0, and an optional fraction of at least one digit; for example "24.5" gives 24.5, while
// "07", "1e3", ".5" and "5." are refused.
bool plainNumber(const QString &text, double *value)
{
    // Static, so the pattern is built once and then reused for every cell checked.
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    if (!re.match(text).hasMatch())
        return false;
    *value = text.toDouble();
    return true;
}

QStringList dirEntries(const QString &dir)
{
    // Hidden entries are listed too, so a leftover dot-file still counts as something written; "."
    // and ".." are left out, so an untouched folder lists empty.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so the comparison that follows fails
    // instead of the helper stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture's examinees as the export reads them, without a click log.
struct Sources
{
    // Plain record sources over the IDE and Answer tables, with no filter set.
    RecordSource ide, answers;
    // Default-constructed and never read, so an export built from it has no final latencies at
    // all.
    const AnswerLog::FinalLatencies noLog;
    bool open()
    {
        // Both tables must open; the second is tried only if the first succeeded.
        return ide.open(Database::File::Examinee, QStringLiteral("IDE"))
            && answers.open(Database::File::Examinee, QStringLiteral("Answer"));
    }
};

// The workbook as openpyxl reads it, in the shape of our own reader's result
// (each distinct bold/format pair of its cells numbered as a style), plus
// whether every member of the archive inflated with the right CRC-32.
bool readWithOpenpyxl(const QString &path, ReadBack::XlsxSheet *sheet, QString *error)
{
    QProcess p;
    // The interpreter and the reader script are paths given as macros; the workbook path is the
    // script's only argument.
    p.start(QStringLiteral(PELORIN_PYTHON3), { QStringLiteral(PELORIN_READ_XLSX), path });
    // A run that takes over 60 seconds, crashes or exits with a nonzero code fails, and its stderr
    // becomes the error text.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    // Output that is not a JSON object yields an empty object, which then fails the check below.
    const QJsonObject book = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    // "damaged" must be present and JSON null; a missing key is undefined rather than null and
    // fails too. The workbook must hold exactly one sheet, named "Pelorin".
    if (!book.value(QLatin1String("damaged")).isNull()
        || book.value(QLatin1String("sheets")).toArray() != QJsonArray { "Pelorin" }) {
        *error = QStringLiteral("damaged member or wrong sheets");
        return false;
    }
    sheet->rightToLeft = book.value(QLatin1String("rightToLeft")).toBool();
    // The freeze point must be A2, meaning only the first row stays in view.
    sheet->frozenHeader = book.value(QLatin1String("frozen")).toString() == QLatin1String("A2");
    // Each distinct style key gets the next index in this list, the same way ReadBack numbers its
    // styles, so checkSheet can compare the two readers on equal terms.
    QStringList styles;
    for (const QJsonValue &row : book.value(QLatin1String("rows")).toArray()) {
        QHash<int, ReadBack::XlsxCell> cells;
        for (const QJsonValue &value : row.toArray()) {
            const QJsonObject o = value.toObject();
            ReadBack::XlsxCell cell;
            // A cell is numeric when the script gave a "number" key; otherwise value stays 0 and
            // only text is used.
            cell.number = o.contains(QLatin1String("number"));
            cell.value = o.value(QLatin1String("number")).toDouble();
            cell.text = o.value(QLatin1String("text")).toString();
            const bool bold = o.value(QLatin1String("bold")).toBool();
            const QString format = o.value(QLatin1String("format")).toString();
            // The prefix is either "b " or two blanks, so a bold cell and a plain cell with the
            // same format get different keys.
            const QString style = (bold ? QLatin1String("b ") : QLatin1String("  ")) + format;
            // On the first sighting of a key its index is registered. For example, a bold header
            // cell with format F becomes style 0 and boldStyles gets "0"; a later plain cell with
            // "0.0" becomes style 1 and numberFormats[1] is "0.0".
            if (!styles.contains(style)) {
                styles << style;
                if (bold)
                    sheet->boldStyles << QString::number(styles.size() - 1);
                sheet->numberFormats.insert(int(styles.size() - 1), format);
            }
            cell.style = int(styles.indexOf(style));
            // Cells are keyed by the column the script reports; checkSheet looks them up by
            // 0-based index, so a cell the script leaves out is simply absent.
            cells.insert(o.value(QLatin1String("column")).toInt(), cell);
        }
        // Rows are kept in the script's order, with the header first.
        sheet->rows << cells;
    }
    return true;
}

} // namespace

// QtTest cases for the export. Each private slot is a test, and a matching _data slot supplies its
// rows.
class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void numbers_data();
    void numbers();
    void seconds_data();
    void seconds();
    void csvField_data();
    void csvField();
    void logReadInOnePass();
    void roundTrip_data();
    // The CSV, XLSX and SAV round trips all run over the same four rows from roundTrip_data.
    void csvRoundTrip_data() { roundTrip_data(); }
    void csvRoundTrip();
    void xlsxRoundTrip_data() { roundTrip_data(); }
    void xlsxRoundTrip();
    void xlsxTexts_data();
    void xlsxTexts();
    void xlsxManyRows();
    void savRoundTrip_data() { roundTrip_data(); }
    void savRoundTrip();
    void savTypesFollowTheValues();
    void failureLeavesNoFile_data();
    void failureLeavesNoFile();
    void failureSaysWhy_data();
    void failureSaysWhy();
    void diskFull_data();
    void diskFull();
    void commandLine_data();
    void commandLine();
    void commandLineReadsOnly();

private:
    // Writes the filtered or unfiltered table in one format to m_out and returns the file's path.
    void exportTo(ExportFormat format, const QString &field, const QString &value, QString *path);
    // Compares one read-back workbook with expectedRows for the same filter.
    void checkSheet(const ReadBack::XlsxSheet &sheet, const QString &field, const QString &value);

    // Owned by the test; recreated in init and deleted in cleanup.
    ProgramFolder *m_folder = nullptr;
    // The answer key used both to store the examinees and to build every export and expected row.
    AnswerKey m_key {};
    // One output folder for the whole object; each export in the same format overwrites
    // out.<suffix>.
    QTemporaryDir m_out;
};

void TestExport::init()
{
    // Several tests change the data (an UPDATE, a dropped table, 1500 extra rows), so every test
    // starts from a freshly opened folder and a new store of the fixture examinees.
    m_folder = new ProgramFolder;
    QVERIFY(m_folder->openAll());
    m_key = contentKey();
    store(examinees(), m_key);
}

void TestExport::cleanup()
{
    // Reset to null so nothing uses the deleted folder between tests.
    delete m_folder;
    m_folder = nullptr;
}

void TestExport::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "104" << true << 104.0;
    QTest::newRow("zero") << "0" << true << 0.0;
    QTest::newRow("negative") << "-3" << true << -3.0;
    QTest::newRow("fraction") << "24.5" << true << 24.5;
    QTest::newRow("tenths") << "12.3" << true << 12.3;
    QTest::newRow("a tenth") << "0.1" << true << 0.1;
    QTest::newRow("negative fraction") << "-1234.6" << true << -1234.6;
    QTest::newRow("15 digits with fraction") << "99999999999.9999" << true << 99999999999.9999;
    QTest::newRow("smallest fraction") << "0.00000000000001" << true << 1e-14;
    // Leading zeros mark a code rather than a number, so "07" must stay text.
    QTest::newRow("leading zero is a code") << "07" << false << 0.0;
    // Surrounding blanks make the text a non-number, as do exponents, a bare or leading point, the
    // empty string and non-ASCII digits.
    QTest::newRow("blank before") << " 5" << false << 0.0;
    QTest::newRow("blank after") << "5 " << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("bare point") << "5." << false << 0.0;
    QTest::newRow("point first") << ".5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("persian digits") << "۱۲" << false << 0.0;
    // Fifteen digits are still a number and sixteen are not, which keeps every accepted text
    // inside the fifteen significant digits a double carries exactly.
    QTest::newRow("15 digits") << "123456789012345" << true << 123456789012345.0;
    QTest::newRow("16 digits") << "1234567890123456" << false << 0.0;
    QTest::newRow("invalid text") << kInvalid << false << 0.0;
}

void TestExport::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(double, value);
    // Starts at -1, so a refused text is not compared with anything.
    double d = -1;
    QCOMPARE(ExportNumber(text, &d), number);
    if (number) {
        QCOMPARE(d, value);
        QVERIFY2(d == text.toDouble(), "not the double nearest the text"); // exactly, not within a margin
    }
}

void TestExport::seconds_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // Milliseconds become seconds with one decimal, and halves are rounded away from zero: 1249 ms
    // gives "1.2" and 1250 ms gives "1.3".
    QTest::newRow("zero") << qint64(0) << "0.0";
    QTest::newRow("below a half") << qint64(49) << "0.0";
    QTest::newRow("a half") << qint64(50) << "0.1";
    QTest::newRow("just below a half") << qint64(1249) << "1.2";
    QTest::newRow("half up") << qint64(1250) << "1.3";
    QTest::newRow("up to a whole second") << qint64(999) << "1.0";
    QTest::newRow("up to a minute") << qint64(59999) << "60.0";
    QTest::newRow("long") << qint64(1234567) << "1234.6";
    QTest::newRow("negative half") << qint64(-50) << "-0.1";
    // -49 ms rounds to zero and must print "0.0", with no minus sign.
    QTest::newRow("negative below a half") << qint64(-49) << "0.0";
    // The qint64 maximum of 9223372036854775807 ms is 9223372036854775.807 s, which rounds up to
    // ".8" without overflowing.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << "9223372036854775.8";
}

void TestExport::seconds()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(ExportSeconds(ms), text);
}

void TestExport::csvField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("bytes");
    // An empty value writes no bytes at all, not even a pair of quotes.
    QTest::newRow("empty") << "" << QByteArray();
    // An apostrophe does not force quoting.
    QTest::newRow("plain") << "O'Neil" << QByteArray("O'Neil");
    // A comma, a double quote, a line feed or a carriage return puts the field in quotes, and each
    // inner quote is doubled.
    QTest::newRow("comma") << "a,b" << QByteArray("\"a,b\"");
    QTest::newRow("quotes doubled") << "say \"hi\"" << QByteArray("\"say \"\"hi\"\"\"");
    QTest::newRow("only a quote") << "\"" << QByteArray("\"\"\"\"");
    QTest::newRow("line feed") << "a\nb" << QByteArray("\"a\nb\"");
    QTest::newRow("carriage return") << "a\rb" << QByteArray("\"a\rb\"");
    QTest::newRow("persian") << "علي رضا" << QByteArray("\xD8\xB9\xD9\x84\xD9\x8A \xD8\xB1\xD8\xB6\xD8\xA7");
    QTest::newRow("persian quoted") << "دکتر \"نمونه\""
                                    << QByteArray("\"\xD8\xAF\xDA\xA9\xD8\xAA\xD8\xB1 "
                                                  "\"\"\xD9\x86\xD9\x85\xD9\x88\xD9\x86\xD9\x87\"\"\"");
    // These three rows sit at the edges of the two- and three-byte UTF-8 lengths, where a size
    // estimate is easiest to get wrong.
    QTest::newRow("last of two bytes") << QString(QChar(0x07FF)) << QByteArray("\xDF\xBF");
    QTest::newRow("first of three bytes") << QString(QChar(0x0800)) << QByteArray("\xE0\xA0\x80");
    QTest::newRow("last of three bytes") << QString(QChar(0xFFFD)) << QByteArray("\xEF\xBF\xBD");
    // A surrogate pair must become one four-byte sequence, and the comma after it still forces
    // quotes.
    QTest::newRow("surrogate pair") << QString::fromUtf8("x\xF0\x9F\x98\x80,") << QByteArray("\"x\xF0\x9F\x98\x80,\"");
    QTest::newRow("pair of quotes and pairs") << QString::fromUtf8("\xF0\x9F\x98\x80\"\xF0\x9F\x98\x80\"")
                                              << QByteArray("\"\xF0\x9F\x98\x80\"\"\xF0\x9F\x98\x80\"\"\"");
    // A broken pair is written as Qt writes it anywhere else.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("\"");
    // The expected bytes are built from QString::toUtf8 with its quotes doubled, so the field must
    // encode a lone surrogate exactly as Qt does.
    QTest::newRow("lone surrogate") << lone << ("\"" + lone.toUtf8().replace("\"", "\"\"") + "\"");
}

// Each field alone, and within the room it claims: a byte past it stays.
void TestExport::csvField()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, bytes);
    // CsvFieldRoom is the most bytes CsvField may write for this value; the buffer is one byte
    // longer and filled with '#'.
    const qsizetype room = CsvFieldRoom(value);
    QByteArray buffer(room + 1, '#');
    // CsvField returns the end of what it wrote, so the written length is end minus the start of
    // the buffer.
    const char *end = CsvField(buffer.data(), value);
    QCOMPARE(QByteArray(buffer.constData(), end - buffer.constData()), bytes);
    // The byte at index room must still be '#'. For "a,b" the field is the 5 bytes "\"a,b\"", and
    // nothing may reach past the room claimed for it.
    QCOMPARE(buffer.at(room), '#');
}

// The log of the fixture and of a file without one, read whole.
void TestExport::logReadInOnePass()
{
    QSqlDatabase db = Database::connection(Database::File::Examinee);
    AnswerLog::FinalLatencies log;
    QString error;
    // One read fills the latencies of every examinee in the log.
    QVERIFY2(log.read(db, &error), qPrintable(error));
    // Four examinees have log entries; code "12" is among the stored examinees but has none.
    QCOMPARE(log.examinees(), 4);
    QVERIFY(!log.of(QStringLiteral("12")));
    // of returns one array per examinee, indexed from item 1 at index 0, so first[2] belongs to
    // item 3.
    const qint64 *first = log.of(QStringLiteral("1"));
    QVERIFY(first);
    QCOMPARE(first[2], qint64(7349)); // the third answer of item 3
    // An item with no final answer in the log holds kNone.
    QCOMPARE(first[20], AnswerLog::FinalLatencies::kNone);
    // For "07", items 5 and 6 hold their own final times, and item 7 has none.
    const qint64 *pieced = log.of(QStringLiteral("07"));
    QVERIFY(pieced);
    QCOMPARE(pieced[4], qint64(3000));
    QCOMPARE(pieced[5], qint64(2200));
    QCOMPARE(pieced[6], AnswerLog::FinalLatencies::kNone);

    QSqlQuery q(db);
    // Once the table is dropped, the read must still succeed, finding no examinees, as for a file
    // that never had a log.
    QVERIFY(q.exec(QStringLiteral("DROP TABLE AnswerLog")));
    QVERIFY2(log.read(db, &error), qPrintable(error));
    QCOMPARE(log.examinees(), 0);
    QVERIFY(!log.of(QStringLiteral("1")));
}

void TestExport::roundTrip_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    // An empty field means no filter: every examinee is exported.
    QTest::newRow("all") << QString() << QString();
    QTest::newRow("one code") << "Code"
                              << "07";
    QTest::newRow("one group") << "Group"
                               << "A";
    // A filter that matches nobody leaves only the header.
    QTest::newRow("nobody") << "LName"
                            << "nobody";
}

void TestExport::exportTo(ExportFormat format, const QString &field, const QString &value, QString *path)
{
    RecordSource ide, answers;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE")));
    QVERIFY(answers.open(Database::File::Examinee, QStringLiteral("Answer")));
    // A filter is set only when a field name is given.
    if (!field.isEmpty())
        ide.setFilter(field, value);
    // Indexed by int(format), so this order must follow the ExportFormat values Csv, Xlsx, Sav.
    static const char *const suffix[] = { "csv", "xlsx", "sav" };
    *path = m_out.filePath(QStringLiteral("out.") + QLatin1String(suffix[int(format)]));
    QString error;
    AnswerLog::FinalLatencies latencies;
    // The latencies come from the same examinee connection the record sources use.
    QVERIFY2(latencies.read(Database::connection(Database::File::Examinee), &error), qPrintable(error));
    // A failed QVERIFY here returns only from this helper; QtTest still records the failure
    // against the calling test.
    QVERIFY2(ExportToFile(ExportTable(ide, answers, m_key, latencies), format, *path, &error), qPrintable(error));
}

void TestExport::csvRoundTrip()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QString path;
    exportTo(ExportFormat::Csv, field, value, &path);
    const QByteArray bytes = fileBytes(path);
    bool bom = false;
    QVector<QStringList> rows;
    QString error;
    // parseCsv also reports whether the bytes began with a byte order mark.
    QVERIFY2(ReadBack::parseCsv(bytes, &bom, &rows, &error), qPrintable(error));
    // The file must begin with a byte order mark.
    QVERIFY(bom);
    QVERIFY(!rows.isEmpty());
    // The first row must be the header; every row after it must equal the expected rows for the
    // same filter.
    QCOMPARE(rows.takeFirst(), header());
    QCOMPARE(rows, expectedRows(m_key, field, value));
    // Only the unfiltered export contains the fixture rows with a comma, inner quotes, a line
    // break and an apostrophe.
    if (field.isEmpty()) {
        // The quoting itself, as a spreadsheet sees the bytes.
        QVERIFY(bytes.contains("\"اول, دبستان\""));
        QVERIFY(bytes.contains("\"دکتر \"\"نمونه\"\"\""));
        QVERIFY(bytes.contains("\"علي\nرضا\""));
        QVERIFY(bytes.contains(",O'Neil,"));
    }
}

// The sheet against the database, cell by cell: numbers as numbers, texts
// as stored, nothing for an empty value, the header bold and frozen.
void TestExport::checkSheet(const ReadBack::XlsxSheet &sheet, const QString &field, const QString &value)
{
    // The sheet must be right-to-left with its header row frozen, whichever reader produced it.
    QVERIFY(sheet.rightToLeft);
    QVERIFY(sheet.frozenHeader);
    const QStringList names = header();
    const QVector<QStringList> expected = expectedRows(m_key, field, value);
    // One row for the header plus one per expected examinee.
    QCOMPARE(sheet.rows.size(), expected.size() + 1);
    for (int c = 0; c < names.size(); ++c) {
        // value(c) gives a default cell when the column is absent, so a missing header cell fails
        // on its text.
        const ReadBack::XlsxCell cell = sheet.rows[0].value(c);
        QCOMPARE(cell.text, names[c]);
        // Styles are compared as the numbers each reader assigned, kept as strings in boldStyles.
        QVERIFY2(sheet.boldStyles.contains(QString::number(cell.style)), qPrintable(names[c]));
    }
    for (int r = 0; r < expected.size(); ++r) {
        const QHash<int, ReadBack::XlsxCell> &cells = sheet.rows[r + 1];
        for (int c = 0; c < names.size(); ++c) {
            const QString &stored = expected[r][c];
            const QString where = QStringLiteral("row %1 %2").arg(r + 1).arg(names[c]);
            double d = 0;
            if (stored.isEmpty()) {
                // An empty stored value must have no cell at all, not an empty text cell.
                QVERIFY2(!cells.contains(c), qPrintable(where));
            } else if (numberColumn(names[c]) && plainNumber(stored, &d)) {
                QVERIFY2(cells.value(c).number, qPrintable(where));
                QCOMPARE(cells.value(c).value, d);
                // Every T column cell must carry the "0.0" number format.
                if (names[c].startsWith(QLatin1Char('T')))
                    QCOMPARE(sheet.numberFormats.value(cells.value(c).style), QStringLiteral("0.0"));
            } else {
                // Anything else must be a text cell holding the stored text unchanged; for example
                // "07" in Code stays the text "07".
                QVERIFY2(!cells.value(c).number, qPrintable(where));
                QCOMPARE(cells.value(c).text, stored);
            }
        }
    }
}

// Our reader, and a spreadsheet library that is none of ours, find the
// same workbook.
void TestExport::xlsxRoundTrip()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QString path;
    exportTo(ExportFormat::Xlsx, field, value, &path);
    ReadBack::XlsxSheet ours, theirs;
    QString error;
    // Both readers must accept the file and pass the same checks.
    QVERIFY2(ReadBack::readXlsx(path, &ours, &error), qPrintable(error));
    checkSheet(ours, field, value);
    QVERIFY2(readWithOpenpyxl(path, &theirs, &error), qPrintable(error));
    checkSheet(theirs, field, value);
}

void TestExport::xlsxTexts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read"); // what a reader finds in the cell
    // Each row holds a text that XML or the workbook's own escaping cannot carry as is; the value
    // read back must equal the stored one exactly.
    QTest::newRow("markup") << "<b>&amp; \"x\" 'y' </b>"
                            << "<b>&amp; \"x\" 'y' </b>";
    QTest::newRow("looks like an escape") << "_x0041_ _x00_ _X0041_ a_b"
                                          << "_x0041_ _x00_ _X0041_ a_b";
    QTest::newRow("control characters") << "a\x01b\x1f\tc\nd"
                                        << "a\x01b\x1f\tc\nd";
    QTest::newRow("carriage returns") << "a\rb\r\nc"
                                      << "a\rb\r\nc";
    QTest::newRow("blanks at the ends") << "  two  "
                                        << "  two  ";
    QTest::newRow("outside the basic plane") << QStringLiteral("😀 كد") << QStringLiteral("😀 كد");
    QTest::newRow("noncharacter") << QString(QChar(0xFFFF)) << QString(QChar(0xFFFF));
    // 32767 characters, the most a cell takes; the failure tests use longer text to make the
    // export fail.
    QTest::newRow("longest a cell takes") << QString(32767, QChar(0x0645)) << QString(32767, QChar(0x0645));
}

// Texts XML cannot carry as they are come back letter for letter, in our
// reader and in openpyxl.
void TestExport::xlsxTexts()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QSqlQuery q(Database::connection(Database::File::Examinee));
    // Only examinee "1" gets the test text, and only that examinee is exported.
    q.prepare(QStringLiteral("UPDATE IDE SET FName = ? WHERE Code = '1'"));
    q.addBindValue(stored);
    QVERIFY(q.exec());
    QString path;
    exportTo(ExportFormat::Xlsx, QStringLiteral("Code"), QStringLiteral("1"), &path);
    ReadBack::XlsxSheet ours, theirs;
    QString error;
    QVERIFY2(ReadBack::readXlsx(path, &ours, &error), qPrintable(error));
    QVERIFY2(readWithOpenpyxl(path, &theirs, &error), qPrintable(error));
    for (const ReadBack::XlsxSheet *sheet : { &ours, &theirs }) {
        QCOMPARE(sheet->rows.size(), 2);
        // Row 1 is the only data row; column 1 is where this test expects FName.
        const ReadBack::XlsxCell cell = sheet->rows[1].value(1);
        QVERIFY(!cell.number);
        QCOMPARE(cell.text, read);
    }
}

// Enough rows that the sheet, and its deflated bytes, pass through the
// writers in many chunks.
void TestExport::xlsxManyRows()
{
    const QVector<Examinee> people = examinees();
    QVector<Examinee> many;
    // 1500 copies of the second and third fixture examinees, taken in turn.
    for (int i = 0; i < 1500; ++i) {
        Examinee e = people[1 + i % 2]; // codes 07 and 12: answers, a log, no IQ band
        // Field 0 gets the new code m0 to m1499, so every copy is a separate row.
        e.ide[0] = QStringLiteral("m%1").arg(i);
        // Texts that do not compress, so the deflated sheet is large too.
        for (const int field : { 1, 2, 5, 9 }) {
            e.ide[field] = QString::fromLatin1(
                QCryptographicHash::hash(e.ide[0].toUtf8() + char('a' + field), QCryptographicHash::Sha512).toBase64());
        }
        many << e;
    }
    QSqlDatabase db = Database::connection(Database::File::Examinee);
    // The 1500 stores are committed together in one transaction.
    QVERIFY(db.transaction());
    store(many, m_key);
    QVERIFY(db.commit());
    QString path;
    exportTo(ExportFormat::Xlsx, QString(), QString(), &path);
    // The workbook must exceed 300 KiB, so the writers handle it in several pieces.
    QVERIFY2(QFileInfo(path).size() > 300 * 1024, "too small to need several chunks");
    ReadBack::XlsxSheet ours, theirs;
    QString error;
    QVERIFY2(ReadBack::readXlsx(path, &ours, &error), qPrintable(error));
    checkSheet(ours, QString(), QString());
    QVERIFY2(readWithOpenpyxl(path, &theirs, &error), qPrintable(error));
    checkSheet(theirs, QString(), QString());
}

void TestExport::savRoundTrip()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QString path;
    exportTo(ExportFormat::Sav, field, value, &path);
    ReadBack::SavFile sav;
    QString error;
    QVERIFY2(ReadBack::readSav(path, &sav, &error), qPrintable(error));
    // The file must declare UTF-8 as its encoding.
    QCOMPARE(sav.encoding, QStringLiteral("UTF-8"));
    const QStringList names = header();
    // There must be one variable per header column, named as in the header and in the same order.
    QCOMPARE(sav.variables.size(), names.size());
    for (int c = 0; c < names.size(); ++c)
        QCOMPARE(sav.variables[c].name, names[c]);
    const QVector<QStringList> expected = expectedRows(m_key, field, value);
    QCOMPARE(sav.rows.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        for (int c = 0; c < names.size(); ++c) {
            const ReadBack::SavVariable &v = sav.variables[c];
            const ReadBack::SavValue &got = sav.rows[r][c];
            const QString &stored = expected[r][c];
            const QString where = QStringLiteral("row %1 %2").arg(r + 1).arg(names[c]);
            if (!v.numeric) {
                // String variables hold the stored text exactly.
                QCOMPARE(got.text, stored);
            } else if (stored.isEmpty()) {
                // An empty value in a numeric variable must be system-missing.
                QVERIFY2(got.systemMissing, qPrintable(where));
            } else if (double d = 0; plainNumber(stored, &d)) {
                // A plain number must be stored as that number and must not be flagged as missing.
                QVERIFY2(!got.systemMissing && !got.userMissing, qPrintable(where));
                QCOMPARE(got.number, d);
            } else {
                // A labelled text: its code carries the stored text as label.
                QVERIFY2(v.valueLabels.contains(got.number), qPrintable(where));
                QCOMPARE(v.valueLabels.value(got.number), stored);
            }
        }
    }
}

// With all five examinees: which variables are numbers, their labels, the
// invalid IQ as a labelled missing value.
void TestExport::savTypesFollowTheValues()
{
    QString path;
    exportTo(ExportFormat::Sav, QString(), QString(), &path);
    ReadBack::SavFile sav;
    QString error;
    QVERIFY2(ReadBack::readSav(path, &sav, &error), qPrintable(error));
    QHash<QString, ReadBack::SavVariable> v;
    for (const ReadBack::SavVariable &var : std::as_const(sav.variables))
        v.insert(var.name, var);
    // One stored code with a leading zero is enough to keep Code a string variable.
    QVERIFY(!v["Code"].numeric); // "07" is no number: the codes stay as stored
    QVERIFY(!v["FName"].numeric);
    QVERIFY(v["Sen"].numeric);
    QVERIFY(v["NKham"].numeric);
    QVERIFY(v["Hooshbahr"].numeric);
    // In Hooshbahr the code -1 carries the label kInvalid and is the variable's only declared
    // missing value.
    QCOMPARE(v["Hooshbahr"].valueLabels.value(-1), kInvalid);
    QCOMPARE(v["Hooshbahr"].missing, QVector<double> { -1 });
    QCOMPARE(v["Hooshbahr"].format, QStringLiteral("F8.1"));
    QVERIFY(v["Jens"].numeric);
    // The value labels map the stored codes of Jens, and of each C item, to their texts.
    QCOMPARE(v["Jens"].valueLabels.value(1), QStringLiteral("پسر"));
    QCOMPARE(v["Jens"].valueLabels.value(2), QStringLiteral("دختر"));
    QVERIFY(v["A1"].numeric);
    QVERIFY(v["C36"].numeric);
    QCOMPARE(v["C36"].valueLabels.value(1), QStringLiteral("درست"));
    QCOMPARE(v["C36"].valueLabels.value(0), QStringLiteral("نادرست"));
    // Variable labels are checked for a sample of names, including a numbered A and T item.
    QCOMPARE(v["Code"].label, QStringLiteral("كدآزمودني"));
    QCOMPARE(v["LName"].label, QStringLiteral("نام خانوادگي"));
    QCOMPARE(v["RDarsadi"].label, QStringLiteral("رتبه درصدي"));
    QCOMPARE(v["Hooshbahr"].label, QStringLiteral("هوشبهر"));
    QCOMPARE(v["A7"].label, QStringLiteral("پاسخ سؤال 7"));
    // T variables are numeric with format F8.1 for the first, a middle and the last item.
    for (const char *t : { "T1", "T21", "T36" }) {
        QVERIFY(v[t].numeric);
        QCOMPARE(v[t].format, QStringLiteral("F8.1"));
    }
    QCOMPARE(v["T7"].label, QStringLiteral("زمان پاسخ سؤال 7 (ثانيه)"));
    QVERIFY(v["Classification"].label.startsWith(QStringLiteral("طبقه")));
    // The invalid IQ is a user-missing value, so SPSS leaves it out of sums.
    QVERIFY(sav.rows[1][12].userMissing);
}

void TestExport::failureLeavesNoFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("folderMissing");
    // The expected message has the folder of the test left as %1, to be filled once that folder is
    // known.
    QTest::addColumn<QString>("why"); // after the file's name; %1 the folder of the test
    // A text longer than the formats take fails after the writing began.
    // Code 5 is the fourth examinee of the list.
    QTest::newRow("xlsx, text too long") << int(ExportFormat::Xlsx) << false
                                         << ExportTexts::xlsxTextTooLong.arg("Tahsil").arg(4).arg(32767);
    QTest::newRow("sav, text too long") << int(ExportFormat::Sav) << false
                                        << ExportTexts::savTextTooLong.arg("Tahsil").arg(32767);
    // arg("%1/missing") puts the literal text %1/missing into the message, leaving %1 to be filled
    // with the folder path later.
    QTest::newRow("csv, no such folder") << int(ExportFormat::Csv) << true << ExportTexts::noFolder.arg("%1/missing");
    QTest::newRow("xlsx, no such folder") << int(ExportFormat::Xlsx) << true << ExportTexts::noFolder.arg("%1/missing");
}

void TestExport::failureLeavesNoFile()
{
    QFETCH(int, format);
    QFETCH(bool, folderMissing);
    QFETCH(QString, why);
    QSqlQuery q(Database::connection(Database::File::Examinee));
    q.prepare(QStringLiteral("UPDATE IDE SET Tahsil = ? WHERE Code = '5'"));
    // 40000 characters, more than the 32767 a cell takes, given to examinee "5" for every row of
    // this test.
    q.addBindValue(QString(40000, QLatin1Char('x')));
    QVERIFY(q.exec());
    Sources sources;
    QVERIFY(sources.open());

    QTemporaryDir dir;
    const QString target
        = folderMissing ? dir.filePath(QStringLiteral("missing/out.file")) : dir.filePath(QStringLiteral("out.file"));
    // When the folder exists, a file with known contents is put in the way; a failed export must
    // leave it untouched.
    if (!folderMissing) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the file before");
    }
    QString error;
    // The export must fail, and its error must begin with the target path followed by ": ".
    QVERIFY(!ExportToFile(
        ExportTable(sources.ide, sources.answers, m_key, sources.noLog), ExportFormat(format), target, &error));
    QVERIFY(error.contains(QStringLiteral("out.file")));
    QCOMPARE(error, target + QStringLiteral(": ") + (folderMissing ? why.arg(dir.path()) : why));
    if (folderMissing) {
        // With a missing folder nothing may be created, not even the folder itself.
        QVERIFY(dirEntries(dir.path()).isEmpty());
    } else {
        // The old file must be the only entry, still holding its earlier bytes, so no temporary
        // file is left behind either.
        QCOMPARE(dirEntries(dir.path()), QStringList { "out.file" });
        QCOMPARE(fileBytes(target), QByteArray("the file before"));
    }
}

void TestExport::failureSaysWhy_data()
{
    QTest::addColumn<QString>("name"); // below an empty folder that holds "sub"
    QTest::addColumn<QString>("why"); // %1 that folder
    QTest::newRow("no such folder") << "missing/out.csv" << ExportTexts::noFolder.arg("%1/missing");
    // The target is the existing folder "sub" itself.
    QTest::newRow("a folder") << "sub" << ExportTexts::isFolder;
    // A trailing slash leaves no file name.
    QTest::newRow("no file name") << "sub/" << ExportTexts::noFileName;
}

// A file that cannot be written says why in the user's words.
void TestExport::failureSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(QString, why);
    QTemporaryDir dir;
    // The folder "sub" must exist for the second and third rows.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString target = dir.filePath(name);
    Sources sources;
    QVERIFY(sources.open());
    QString error;
    QVERIFY(!ExportToFile(
        ExportTable(sources.ide, sources.answers, m_key, sources.noLog), ExportFormat::Csv, target, &error));
    // The folder path is filled in only for messages that contain %1.
    QCOMPARE(error, target + QStringLiteral(": ") + (why.contains(QLatin1String("%1")) ? why.arg(dir.path()) : why));
    // A failed CSV export leaves the folder exactly as it was: "sub" alone, and empty.
    QCOMPARE(dirEntries(dir.path()), QStringList { "sub" });
    QVERIFY(dirEntries(dir.filePath(QStringLiteral("sub"))).isEmpty());
}

void TestExport::diskFull_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("csv") << int(ExportFormat::Csv);
    QTest::newRow("xlsx") << int(ExportFormat::Xlsx);
    QTest::newRow("sav") << int(ExportFormat::Sav);
}

// Every writer reports a full disk as such (the system's /dev/full refuses
// every write with "no space left").
void TestExport::diskFull()
{
    QFETCH(int, format);
    Sources sources;
    QVERIFY(sources.open());
    // /dev/full accepts opening for writing, but every write fails for lack of space.
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so each write reaches the device at once and fails where the writer makes it.
    QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QString error;
    // WriteExport writes to an already open device rather than to a path, so no file is created.
    const bool written = WriteExport(
        ExportTable(sources.ide, sources.answers, m_key, sources.noLog), ExportFormat(format), &full, &error);
    QVERIFY(!written);
    // The error must be exactly the shared disk-full text, with no path in front of it.
    QCOMPARE(error, DataTexts::diskFull);
}

void TestExport::commandLine_data()
{
    namespace T = ExportTexts::Tool;
    QTest::addColumn<QStringList>("args"); // %DB% the fixture's database, %OUT% a file in an empty folder
    QTest::addColumn<int>("status");
    // For a passing run, a value of 0 or more means the output is CSV with that many data rows to
    // compare; -1 skips that comparison.
    QTest::addColumn<int>("rows"); // exported rows, -1 when no file is expected
    QTest::addColumn<QString>("says"); // the line on stderr after "pelorin-export: ", with the same names
    QTest::newRow("help") << QStringList { "--help" } << 0 << -1 << QString();
    // The format follows the extension; with --format named, a .txt output is still written as
    // CSV.
    QTest::newRow("csv by extension") << QStringList { "--db", "%DB%", "-o", "%OUT%.csv" } << 0 << 5 << QString();
    QTest::newRow("format named") << QStringList { "--db", "%DB%", "--format", "csv", "-o", "%OUT%.txt" } << 0 << 5
                                  << QString();
    QTest::newRow("one code") << QStringList { "--db", "%DB%", "--code", "07", "-o", "%OUT%.csv" } << 0 << 1
                              << QString();
    // The code must match as stored: "7" does not find "07", and the tool exits with 1.
    QTest::newRow("code as typed") << QStringList { "--db", "%DB%", "--code", "7", "-o", "%OUT%.csv" } << 1 << -1
                                   << T::noSuchCode.arg("7");
    QTest::newRow("xlsx") << QStringList { "--db", "%DB%", "--output", "%OUT%.xlsx" } << 0 << -1 << QString();
    QTest::newRow("sav") << QStringList { "--db", "%DB%", "-o", "%OUT%.sav" } << 0 << -1 << QString();
    // Argument errors exit with 2.
    QTest::newRow("no output") << QStringList { "--db", "%DB%" } << 2 << -1 << T::noOutput;
    QTest::newRow("unknown option") << QStringList { "--db", "%DB%", "--fast", "-o", "%OUT%.csv" } << 2 << -1
                                    << T::seeHelp.arg("Unknown option 'fast'.");
    QTest::newRow("stray argument") << QStringList { "--db", "%DB%", "-o", "%OUT%.csv", "extra" } << 2 << -1
                                    << T::strayArgument.arg("extra");
    QTest::newRow("unknown format") << QStringList { "--db", "%DB%", "--format", "pdf", "-o", "%OUT%.csv" } << 2 << -1
                                    << T::unknownFormat.arg("pdf");
    QTest::newRow("no extension") << QStringList { "--db", "%DB%", "-o", "%OUT%" } << 2 << -1
                                  << T::noExtension.arg("%OUT%");
    QTest::newRow("output twice") << QStringList { "--db", "%DB%", "-o", "%OUT%.csv", "-o", "%OUT%.sav" } << 2 << -1
                                  << T::givenTwice.arg("output");
    // The message begins with the file's name alone, while notFound itself gets the full path.
    QTest::newRow("no such database") << QStringList { "--db", "%DB%.missing", "-o", "%OUT%.csv" } << 2 << -1
                                      << "DBres.mdb.missing: " + DataTexts::notFound.arg("%DB%.missing");
    // notes.mdb is the text file this test writes next to the output.
    QTest::newRow("not a database") << QStringList { "--db", "%TEXT%", "-o", "%OUT%.csv" } << 2 << -1
                                    << "notes.mdb: " + DataTexts::notADatabase;
    QTest::newRow("foreign database") << QStringList { "--db", "%THEME%", "-o", "%OUT%.csv" } << 2 << -1
                                      << "Theme.skn: " + DataTexts::notExaminees;
    // The output folder does not exist, so nothing can be written.
    QTest::newRow("unwritable output") << QStringList { "--db", "%DB%", "-o", "%OUT%/nowhere/x.csv" } << 2 << -1
                                       << "%OUT%/nowhere/x.csv: " + ExportTexts::noFolder.arg("%OUT%/nowhere");
}

void TestExport::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(int, rows);
    QFETCH(QString, says);
    // The test's own connections are closed while the tool runs; openAll further down reopens them
    // for expectedRows.
    Database::closeAll();
    QTemporaryDir outDir;
    // A file whose name looks like a database but holds only text.
    QFile text(outDir.filePath(QStringLiteral("notes.mdb")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("just some text, no database\n");
    text.close();
    // The output name without an extension; each row appends one, or none, as the case needs.
    const QString out = outDir.filePath(QStringLiteral("export"));
    // Fills the placeholders in the arguments and in the expected message alike, so both carry the
    // same real paths.
    const auto named = [&](QString &a) {
        a.replace(QLatin1String("%DB%"), AppPaths::examineeDatabase())
            .replace(QLatin1String("%THEME%"), AppPaths::themeDatabase())
            .replace(QLatin1String("%TEXT%"), text.fileName())
            .replace(QLatin1String("%OUT%"), out);
    };
    for (QString &a : args)
        named(a);
    named(says);
    QProcess p;
    p.start(QStringLiteral(PELORIN_EXPORT_EXE), args);
    // The tool gets 30 seconds to finish.
    QVERIFY(p.waitForFinished(30000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // On a wrong exit code the message also shows the tool's stderr.
    QVERIFY2(p.exitCode() == status, qPrintable(QStringLiteral("status %1: %2").arg(p.exitCode()).arg(err)));
    if (status == 0) {
        QVERIFY(err.isEmpty());
    } else {
        // A failing run writes exactly one line on stderr, prefixed with the tool's name.
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY(err.startsWith(QLatin1String("pelorin-export: ")));
        QCOMPARE(err, QStringLiteral("pelorin-export: ") + says + QLatin1Char('\n'));
    }
    // Help goes to stdout and begins with the usage line.
    if (args == QStringList { "--help" })
        QVERIFY(p.readAllStandardOutput().startsWith(
            "Usage: pelorin-export [--db FILE] [--code CODE] [--format csv|xlsx|sav] -o OUTPUT"));
    // Everything in the folder except notes.mdb was written by the tool.
    QStringList written = dirEntries(outDir.path());
    written.removeOne(QStringLiteral("notes.mdb"));
    if (status != 0) {
        // A failing run leaves no file, not even a partial one.
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char(' '))));
        return;
    }
    if (args.contains(QLatin1String("--help")))
        return;
    // A passing export writes exactly one file, whatever its format.
    QCOMPARE(written.size(), 1);
    if (rows >= 0) {
        bool bom = false;
        QVector<QStringList> csv;
        QString error;
        QVERIFY2(
            ReadBack::parseCsv(fileBytes(outDir.filePath(written.first())), &bom, &csv, &error), qPrintable(error));
        QVERIFY(m_folder->openAll());
        const bool one = args.contains(QLatin1String("--code"));
        // The first CSV row is the header; the rest must match all examinees, or only "07" when
        // --code was given.
        QCOMPARE(csv.mid(1),
            expectedRows(m_key, one ? QStringLiteral("Code") : QString(), one ? QStringLiteral("07") : QString()));
        QCOMPARE(csv.size() - 1, rows);
    }
}

// The database file and its folder are exactly as before an export.
void TestExport::commandLineReadsOnly()
{
    Database::closeAll();
    const QString db = AppPaths::examineeDatabase();
    // The folder listing is taken as well, so any file the tool adds or leaves beside the database
    // shows up.
    const QStringList before = dirEntries(AppPaths::programDir());
    const QByteArray hash = QCryptographicHash::hash(fileBytes(db), QCryptographicHash::Sha256);
    // The database is made read-only, so any attempt by the tool to write to it fails.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QProcess p;
    p.start(QStringLiteral(PELORIN_EXPORT_EXE), { "--db", db, "-o", m_out.filePath(QStringLiteral("ro.sav")) });
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    // Write access is given back to the owner before the comparisons.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(dirEntries(AppPaths::programDir()), before);
    QCOMPARE(QCryptographicHash::hash(fileBytes(db), QCryptographicHash::Sha256), hash);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
