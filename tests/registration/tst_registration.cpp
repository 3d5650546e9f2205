/*
 * Qt tests for registration: SuggestNextCode proposes the next examinee code, FirstFailedCheck
 * finds the first missing required field, and SaveRegistration writes a form as an IDE row plus an
 * Answer row in the Examinee database. A fresh ExamFolder is created before each test function and
 * deleted after it. Tests that touch stored rows seed IDE first with addCodes and only then call
 * openSources. The save tests then read the tables back through storedRows and storedField.
 */
#include "CompleteForm.h"
#include "ExamFolder.h"
#include "data/DataTexts.h"
#include "mainwindow/registration/Registration.h"
#include "ui/RequiredTexts.h"

namespace {

// Appends one IDE row per code, in list order, with only Code set. A failing QVERIFY here returns
// from this helper only; the test goes on, but the failure is still recorded.
void addCodes(const QStringList &codes)
{
    RecordSource ide;
    QVERIFY(ide.open(Database::File::Examinee, QStringLiteral("IDE")));
    for (const QString &code : codes) {
        ide.addNew();
        ide.setField(QStringLiteral("Code"), code);
        QVERIFY(ide.update());
    }
}

} // namespace

class TestRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void suggestNextCode_data();
    void suggestNextCode();
    void secondProposalIsNotHinderedByTheFirst();
    void checksInOrder_data();
    void checksInOrder();
    void saveStoresBothRows();
    void blanksOnlyCountAsEmpty_data();
    void blanksOnlyCountAsEmpty();
    void codeIsTrimmed_data();
    void codeIsTrimmed();
    void apostropheIsStoredAndFoundExactly();
    void databaseErrorLeavesNothingHalfWritten();

private:
    ExamFolder *m_folder = nullptr;
    // m_Adodc1 and m_Adodc2 read IDE, m_Adodc3 reads Answer, and all three go to SaveRegistration.
    // m_Adodc5 reads IDE for SuggestNextCode.
    RecordSource *m_Adodc1 = nullptr;
    RecordSource *m_Adodc2 = nullptr;
    RecordSource *m_Adodc3 = nullptr;
    RecordSource *m_Adodc5 = nullptr;
    void openSources();
};

void TestRegistration::init()
{
    m_folder = new ExamFolder;
}

// The sources are parented to the test object, which lives for the whole run. Without the deletes
// in cleanup they would pile up across test functions.
void TestRegistration::openSources()
{
    m_Adodc1 = new RecordSource(this);
    m_Adodc2 = new RecordSource(this);
    m_Adodc3 = new RecordSource(this);
    m_Adodc5 = new RecordSource(this);
    QVERIFY(m_Adodc1->open(Database::File::Examinee, QStringLiteral("IDE")));
    QVERIFY(m_Adodc2->open(Database::File::Examinee, QStringLiteral("IDE")));
    QVERIFY(m_Adodc3->open(Database::File::Examinee, QStringLiteral("Answer")));
    QVERIFY(m_Adodc5->open(Database::File::Examinee, QStringLiteral("IDE")));
}

void TestRegistration::cleanup()
{
    // Deleting a null pointer does nothing, so this also holds for tests that never call
    // openSources, such as checksInOrder.
    for (RecordSource *s : { m_Adodc1, m_Adodc2, m_Adodc3, m_Adodc5 })
        delete s;
    // Nulling the pointers stops the next cleanup from deleting them a second time.
    m_Adodc1 = m_Adodc2 = m_Adodc3 = m_Adodc5 = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

// The expected proposals count up from the last stored code and skip codes already taken. For
// example, with 8, 9, 1, 7 stored, the last code is 7, so 8 and then 9 are tried, both are taken,
// and the proposal is 10. A non-numeric last code acts as a start of 1. Leading blanks and
// trailing text are ignored, so " 41x" gives 42.
void TestRegistration::suggestNextCode_data()
{
    QTest::addColumn<QStringList>("codes"); // in stored order
    QTest::addColumn<QString>("proposal");
    QTest::newRow("empty table") << QStringList() << QString();
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QString::number(i);
    QTest::newRow("1 to 12") << twelve << "13";
    QTest::newRow("7 last, 8 and 9 taken") << QStringList { "8", "9", "1", "7" } << "10";
    QTest::newRow("abc last") << QStringList { "1", "2", "abc" } << "3";
    QTest::newRow("abc alone") << QStringList { "abc" } << "1";
    QTest::newRow("leading blanks and text") << QStringList { " 41x" } << "42";
    // Taken codes are matched as text: "07" does not block 7, so after the last code 6 the
    // proposal is 7.
    QTest::newRow("text compare: 07 does not take 7") << QStringList { "07", "6" } << "7";
    // These rows need exact 64-bit integer arithmetic, because a double cannot tell
    // 9007199254740993 from its neighbours.
    QTest::newRow("above 2^53, exact") << QStringList { "9007199254740993" } << "9007199254740994";
    QTest::newRow("above 2^53, next taken")
        << QStringList { "9007199254740994", "9007199254740993" } << "9007199254740995";
    // The largest 64-bit value has no successor, so the proposal starts again at 1.
    QTest::newRow("largest 64-bit code wraps to 1") << QStringList { "9223372036854775807" } << "1";
    QTest::newRow("too large for 64 bits counts as text") << QStringList { "99999999999999999999" } << "1";
    QTest::newRow("too large, 1 taken") << QStringList { "1", "99999999999999999999" } << "2";
    QTest::newRow("Persian digits last") << QStringList { "12", "۱۲" } << "13";
}

void TestRegistration::suggestNextCode()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, proposal);
    addCodes(codes);
    openSources();
    QCOMPARE(SuggestNextCode(m_Adodc5), proposal);
}

void TestRegistration::secondProposalIsNotHinderedByTheFirst()
{
    addCodes({ "1", "2" });
    openSources();
    QCOMPARE(SuggestNextCode(m_Adodc5), QStringLiteral("3"));
    QVERIFY(m_Adodc5->hasFilter());
    // The save goes through the other sources while m_Adodc5 still has the filter left by the
    // first proposal. The next proposal must still see code 3 and give 4.
    QCOMPARE(SaveRegistration(completeForm("3"), m_Adodc1, m_Adodc2, m_Adodc3, nullptr), SaveOutcome::Saved);
    QCOMPARE(SuggestNextCode(m_Adodc5), QStringLiteral("4"));
}

// A row with filled = n fills the first n fields in check order, so the expected failure is field
// n. Group is checked before Education, and -1 means no check fails.
void TestRegistration::checksInOrder_data()
{
    using F = RegistrationForm::Field;
    QTest::addColumn<int>("filled"); // fields filled, in check order
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing: code first") << 0 << int(F::Code) << RequiredTexts::missingCode;
    QTest::newRow("first name") << 1 << int(F::FirstName) << RequiredTexts::missingFirstName;
    QTest::newRow("family name") << 2 << int(F::LastName) << RequiredTexts::missingLastName;
    QTest::newRow("sex") << 3 << int(F::Sex) << RequiredTexts::missingSex;
    QTest::newRow("age") << 4 << int(F::Age) << RequiredTexts::missingAge;
    QTest::newRow("group before education") << 5 << int(F::Group) << RequiredTexts::missingGroup;
    QTest::newRow("education") << 6 << int(F::Education) << RequiredTexts::missingEducation;
    QTest::newRow("all filled") << 7 << -1 << QString();
}

void TestRegistration::checksInOrder()
{
    QFETCH(int, filled);
    QFETCH(int, field);
    QFETCH(QString, message);
    const RegistrationForm full = completeForm(QStringLiteral("5"));
    RegistrationForm f; // dates and examiner are never required
    // Both arrays follow the check order in the data rows. Reordering either one breaks every row.
    QString *targets[] = { &f.code, &f.firstName, &f.lastName, &f.sex, &f.age, &f.group, &f.education };
    const QString *sources[]
        = { &full.code, &full.firstName, &full.lastName, &full.sex, &full.age, &full.group, &full.education };
    for (int i = 0; i < filled; ++i)
        *targets[i] = *sources[i];
    const auto failed = FirstFailedCheck(f);
    // -1 stands in for "no failed check" and matches the "all filled" row.
    QCOMPARE(failed ? int(failed->field) : -1, field);
    QCOMPARE(failed ? failed->message : QString(), message);
}

void TestRegistration::saveStoresBothRows()
{
    addCodes({ "1" });
    openSources();
    RegistrationForm f = completeForm(QStringLiteral("2"));
    // The surrounding blanks must be trimmed away before the value is stored, as the expected
    // FName and LName values show.
    f.firstName = QStringLiteral(" سارا ");
    f.lastName = QStringLiteral("  کريمي ");
    f.birthDate = QStringLiteral("1395/01/02");
    f.testDate = QStringLiteral("1401/07/28");
    f.examiner = QStringLiteral("دکتر احمدي");
    QVERIFY(!FirstFailedCheck(f));
    QString error;
    QCOMPARE(SaveRegistration(f, m_Adodc1, m_Adodc2, m_Adodc3, &error), SaveOutcome::Saved);
    QCOMPARE(storedRows("IDE"), 2);
    QCOMPARE(storedRows("Answer"), 1);
    // IDE column names paired with the values stored for code 2. The sex, age, education and group
    // values come from completeForm, and NKham is expected empty.
    const struct
    {
        const char *field;
        QString value;
    } expected[] = { { "FName", "سارا" }, { "LName", "کريمي" }, { "Jens", "دختر" }, { "Sen", "6" },
        { "Tahsil", "پيش دبستاني" }, { "Group", "B" }, { "DateTavalod", "1395/01/02" }, { "DateEjra", "1401/07/28" },
        { "Azmayande", "دکتر احمدي" }, { "NKham", "" } };
    for (const auto &e : expected)
        QCOMPARE(storedField("IDE", "2", QLatin1String(e.field)), e.value);
    // The Answer row for the new code holds an empty value in column "1".
    QCOMPARE(storedField("Answer", "2", "1"), QString());

    // Saving the same code again is refused and stores nothing.
    QCOMPARE(SaveRegistration(f, m_Adodc1, m_Adodc2, m_Adodc3, &error), SaveOutcome::Duplicate);
    QCOMPARE(storedRows("IDE"), 2);
    QCOMPARE(storedRows("Answer"), 1);
    // The check read that code's row alone.
    QVERIFY(m_Adodc1->isKeyed());
    QCOMPARE(m_Adodc1->rowCount(), 1);
    QCOMPARE(m_Adodc1->field(QStringLiteral("Code")), QStringLiteral("2"));
}

// Each row blanks one field with whitespace only; FirstFailedCheck must report that field as
// missing.
void TestRegistration::blanksOnlyCountAsEmpty_data()
{
    using F = RegistrationForm::Field;
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("first name") << int(F::FirstName) << RequiredTexts::missingFirstName;
    QTest::newRow("family name") << int(F::LastName) << RequiredTexts::missingLastName;
    QTest::newRow("education") << int(F::Education) << RequiredTexts::missingEducation;
}

void TestRegistration::blanksOnlyCountAsEmpty()
{
    using F = RegistrationForm::Field;
    QFETCH(int, field);
    QFETCH(QString, message);
    RegistrationForm f = completeForm(QStringLiteral("5"));
    // The data rows name only these three fields, so any other value falls through to education.
    QString *target = field == int(F::FirstName) ? &f.firstName
        : field == int(F::LastName)              ? &f.lastName
                                                 : &f.education;
    *target = QStringLiteral(" \t  ");
    const auto failed = FirstFailedCheck(f);
    QVERIFY(failed);
    QCOMPARE(int(failed->field), field);
    QCOMPARE(failed->message, message);
}

// IDE already holds "12". Typed codes are trimmed and their Persian or Arabic-Indic digits become
// ASCII digits before the duplicate check and the store, so "۴1٤9" is stored as 4149. "012" stays
// a separate code because the comparison is by text. The stored value is unused for duplicates.
void TestRegistration::codeIsTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<SaveOutcome>("outcome");
    QTest::addColumn<QString>("stored");
    QTest::newRow("12 duplicates 12") << "12 " << SaveOutcome::Duplicate << "";
    QTest::newRow(" 12 duplicates 12") << " 12" << SaveOutcome::Duplicate << "";
    QTest::newRow("13 stored as 13") << " 13 " << SaveOutcome::Saved << "13";
    QTest::newRow("012 is another code") << "012" << SaveOutcome::Saved << "012";
    QTest::newRow("Persian 12 duplicates 12") << "۱۲" << SaveOutcome::Duplicate << "";
    QTest::newRow("Arabic-Indic 12 duplicates 12") << "١٢ " << SaveOutcome::Duplicate << "";
    QTest::newRow("Persian 305 stored as 305") << "۳۰۵" << SaveOutcome::Saved << "305";
    QTest::newRow("Arabic-Indic 79 stored as 79") << "٧٩" << SaveOutcome::Saved << "79";
    QTest::newRow("mixed digits") << "۴1٤9" << SaveOutcome::Saved << "4149";
}

void TestRegistration::codeIsTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(SaveOutcome, outcome);
    QFETCH(QString, stored);
    addCodes({ "12" });
    openSources();
    QCOMPARE(SaveRegistration(completeForm(typed), m_Adodc1, m_Adodc2, m_Adodc3, nullptr), outcome);
    // A saved code must appear in both tables. A refused code must leave only the seeded IDE row
    // and no Answer row.
    if (outcome == SaveOutcome::Saved) {
        const QString code = stored;
        QCOMPARE(storedField("IDE", code, "Code"), code);
        QCOMPARE(storedField("Answer", code, "Code"), code);
    } else {
        QCOMPARE(storedRows("IDE"), 1);
        QCOMPARE(storedRows("Answer"), 0);
    }
}

void TestRegistration::apostropheIsStoredAndFoundExactly()
{
    openSources();
    // Quotes and SQL text in the code must be stored verbatim and found again by exact lookup.
    const QString code = QStringLiteral("O'7'; DROP TABLE IDE; --");
    QCOMPARE(SaveRegistration(completeForm(code), m_Adodc1, m_Adodc2, m_Adodc3, nullptr), SaveOutcome::Saved);
    QCOMPARE(storedField("IDE", code, "Code"), code);
    QCOMPARE(storedField("Answer", code, "Code"), code);
    QCOMPARE(SaveRegistration(completeForm(code), m_Adodc1, m_Adodc2, m_Adodc3, nullptr), SaveOutcome::Duplicate);
    // One IDE row after the refused second save shows that the code text never ran as SQL.
    QCOMPARE(storedRows("IDE"), 1);
}

void TestRegistration::databaseErrorLeavesNothingHalfWritten()
{
    openSources();
    // The IDE insert fails after the Answer row has gone in.
    QSqlQuery q(Database::connection(Database::File::Examinee));
    // The trigger aborts every insert into IDE, so the save fails after the Answer row is already
    // in.
    QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON IDE "
                                  "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    QString error;
    QCOMPARE(SaveRegistration(completeForm("5"), m_Adodc1, m_Adodc2, m_Adodc3, &error), SaveOutcome::Failed);
    // Said in Persian, never as the database's own English.
    QCOMPARE(error, DataTexts::storeFailed);
    // Zero rows in both tables means the Answer insert was undone. The checks on m_Adodc2 and
    // m_Adodc3 show the sources kept no cached copy of it.
    QCOMPARE(storedRows("IDE"), 0);
    QCOMPARE(storedRows("Answer"), 0);
    QCOMPARE(m_Adodc2->rowCount(), 0);
    QCOMPARE(m_Adodc3->rowCount(), 0);

    // Once the fault is gone the same form saves, as one pair.
    QVERIFY(q.exec(QStringLiteral("DROP TRIGGER full_disk")));
    // With the trigger dropped, the same form saves, and exactly one row lands in each table.
    QCOMPARE(SaveRegistration(completeForm("5"), m_Adodc1, m_Adodc2, m_Adodc3, &error), SaveOutcome::Saved);
    QCOMPARE(storedRows("IDE"), 1);
    QCOMPARE(storedRows("Answer"), 1);
}

// Runs the tests under a QCoreApplication without a GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRegistration)
#include "tst_registration.moc"
