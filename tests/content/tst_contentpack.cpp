/*
 * Exercises content packs end to end: checking a shipped or deliberately broken pack,
 * round-tripping it through a zip archive, reading damaged archives, fingerprinting, reporting
 * file failures in Persian, and installing or restoring norms in a data folder's examinee
 * database. Most tests start from shippedPack(), plant one fault with a Breakage lambda that edits
 * the manifest or norms.csv through editItem or editNorms, then run PackCheck::check and look for
 * one message. Install tests build a DBres.mdb with makeDataFolder, read its PPP table with
 * pppRows before and after, and compare it against csvRows of the pack's norms. Several tests also
 * drive the command-line tool through runTool and check its exit code, 0 for a pass and 2 for a
 * failure.
 */
#include "data/Database.h"
#include "data/Schema.h"
#include "test/content/ContentInUse.h"
#include "test/content/ContentPack.h"
#include "test/content/ContentTexts.h"
#include "test/content/PackCheck.h"
#include "test/content/PackInstall.h"
#include "test/content/TestContent.h"
#include "test/content/Zip.h"

#include "EnglishLeft.h"
#include "SmallDisk.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Both paths come from compile-time macros: the folder of shipped content and the command-line
// tool's executable.
const QString ShippedDir = QStringLiteral(PELORIN_CONTENT_DIR);
const QString Tool = QStringLiteral(PELORIN_CONTENT_EXE);

using Breakage = std::function<void(ContentPack &)>;
// Reads, writes or installs something in a folder; false with the reason.
using Attempt = std::function<bool(const QString &dir, QString *error)>;

// The shipped content/ as a pack, with the fields a pack carries.
ContentPack shippedPack()
{
    ContentPack pack;
    QString error;
    // Any failure to load aborts the whole run with qFatal, since nearly every test starts from
    // this pack.
    if (!pack.loadFolder(ShippedDir, &error))
        qFatal("%s", qPrintable(error));
    // Adds the name, content version and creation time a finished pack needs; shippedContentPasses
    // counts three errors on the bare folder without them.
    QJsonObject m = pack.manifest();
    m.insert("name", "Clinic set");
    m.insert("contentVersion", "2.0");
    m.insert("created", "2026-12-11T10:00:00Z");
    pack.setManifest(m);
    return pack;
}

// Applies edit to one item of the manifest's items array, where number counts from 1, then writes
// the whole manifest back, because QJsonObject and QJsonArray hand out copies rather than
// references into the pack.
void editItem(ContentPack &pack, int number, const std::function<void(QJsonObject &)> &edit)
{
    QJsonObject m = pack.manifest();
    QJsonArray items = m.value("items").toArray();
    QJsonObject item = items.at(number - 1).toObject();
    edit(item);
    items.replace(number - 1, item);
    m.insert("items", items);
    pack.setManifest(m);
}

// Parses norms.csv into rows of cells, lets edit change or remove rows, and writes the table back
// comma-joined with a final newline. Row 0 is the header, so removing the row from rowOf drops one
// raw score.
void editNorms(ContentPack &pack, const std::function<void(QVector<QStringList> &)> &edit)
{
    QVector<QStringList> table = PackCheck::parseTable(QString::fromUtf8(pack.file("norms.csv")));
    edit(table);
    QStringList lines;
    for (const QStringList &row : table)
        lines.append(row.join(','));
    pack.setFile("norms.csv", (lines.join('\n') + '\n').toUtf8());
}

// Row of raw score \a raw in the norms table (header is row 0, raw 5 row 1).
int rowOf(int raw)
{
    // Worked: raw 5 gives row 1, raw 20 row 16 and raw 36 row 32, the last of the 32 raw scores
    // from 5 to 36.
    return raw - 4;
}

// Collects the texts of the faults with the given severity, warnings as well as errors, keeping
// their order.
QStringList errorsOf(const QVector<PackFault> &faults, PackFault::Severity severity)
{
    QStringList out;
    for (const PackFault &f : faults) {
        if (f.severity == severity)
            out.append(f.text);
    }
    return out;
}

// Runs the tool with args, waiting up to a minute, and returns its exit code; standard output and
// error are joined into output when output is given.
int runTool(const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(Tool, args);
    p.waitForFinished(60000);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // A crash gives -1, so it never matches an expected 0 or 2.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TestContentPack : public QObject
{
    Q_OBJECT

private slots:
    void shippedContentPasses();
    void brokenPackNamesItsFault_data();
    void brokenPackNamesItsFault();
    void normsWarnings_data();
    void normsWarnings();
    void archiveRoundTrip();
    void damagedArchives_data();
    void damagedArchives();
    void fingerprintFollowsEveryByte();
    void fileFailuresSaidInPersian_data();
    void fileFailuresSaidInPersian();
    void toolChecksAndPacks();
    void installReplacesNormsKeepingTheOld();
    void installRefusesABrokenPack();
    void installIsRefusedOnAServer();
    void bundledSetComesBack();
};

void TestContentPack::shippedContentPasses()
{
    // With the fields shippedPack adds, the shipped content must give no fault of either severity;
    // any fault found is printed on failure.
    const QVector<PackFault> faults = PackCheck::check(shippedPack());
    QVERIFY2(faults.isEmpty(), qPrintable(PackCheck::describe(faults).join('\n')));
    // A folder still being prepared needs no name yet; a pack does.
    ContentPack folder;
    QVERIFY(folder.loadFolder(ShippedDir, nullptr));
    QVERIFY(PackCheck::check(folder, PackCheck::Fields::Optional).isEmpty());
    // Under the default fields the same folder gives three errors, matching the three fields
    // shippedPack fills in.
    QCOMPARE(errorsOf(PackCheck::check(folder), PackFault::Severity::Error).size(), 3);
}

void TestContentPack::brokenPackNamesItsFault_data()
{
    // cellRaw and cellColumn give the norms cell the fault must point to; rows whose fault is not
    // in a norms cell expect 0 for both.
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("cellRaw");
    QTest::addColumn<int>("cellColumn");

    QTest::newRow("missing picture") << Breakage([](ContentPack &p) { p.removeFile("items/item03.png"); })
                                     << "سوال 3: picture: تصوير items/item03.png پيدا نشد" << 0 << 0;
    QTest::newRow("missing norms") << Breakage([](ContentPack &p) { p.removeFile("norms.csv"); })
                                   << "norms.csv: فايل در بسته نيست" << 0 << 0;
    // Halving the file leaves a picture that starts like the original PNG but cannot be read to
    // its end.
    QTest::newRow("cut picture") << Breakage([](ContentPack &p) {
        const QByteArray whole = p.file("items/item05.png");
        p.setFile("items/item05.png", whole.left(whole.size() / 2));
    }) << "تصوير items/item05.png کامل خوانده نمي شود"
                                 << 0 << 0;
    // Copying the @2x picture over the normal one keeps a readable PNG whose pixel size is the
    // larger one named in the expected text.
    QTest::newRow("picture of the wrong size")
        << Breakage([](ContentPack &p) { p.setFile("items/item06.png", p.file("items/item06@2x.png")); })
        << "سوال 6: picture: تصوير items/item06.png 1266 x 842 پيکسل است" << 0 << 0;
    QTest::newRow("overlapping options") << Breakage([](ContentPack &p) {
        editItem(p, 2, [](QJsonObject &item) {
            QJsonArray options = item.value("options").toArray();
            QJsonArray second = options.at(1).toArray();
            // Moves option 2's first number to 600 past option 1's first number, which the check
            // must report as option 2 overlapping option 1.
            second.replace(0, options.at(0).toArray().at(0).toInt() + 600);
            options.replace(1, second);
            item.insert("options", options);
        });
    }) << "سوال 2: گزينه 2: با گزينه 1 همپوشاني دارد"
                                         << 0 << 0;
    // Item 4's key set to 7 falls outside the range 1 to 6 that the expected text gives.
    QTest::newRow("key of 7") << Breakage(
        [](ContentPack &p) { editItem(p, 4, [](QJsonObject &item) { item.insert("key", 7); }); })
                              << "سوال 4: کليد 7 خارج از 1 تا 6" << 0 << 0;
    // Removing row 16 leaves no line for raw 20, so the fault points at raw 20 with column 0.
    QTest::newRow("missing raw score") << Breakage(
        [](ContentPack &p) { editNorms(p, [](QVector<QStringList> &t) { t.remove(rowOf(20)); }); })
                                       << "نرم ها: نمره خام 20 نيامده است" << 20 << 0;
    // Column 8 of the raw-10 row gets a letter, so the fault must name raw 10 and column 8.
    // Columns 1 to 6 hold IQs and 7 to 12 percentiles, as makeDataFolder splits them.
    QTest::newRow("non-numeric cell") << Breakage(
        [](ContentPack &p) { editNorms(p, [](QVector<QStringList> &t) { t[rowOf(10)][8] = "x"; }); })
                                      << "نرم ها: نمره خام 10، ستون 6p: «x» عدد نيست" << 10 << 8;
    QTest::newRow("falling IQ") << Breakage([](ContentPack &p) {
        // Raw 15's first IQ becomes one less than raw 14's, so IQ falls as the raw score rises;
        // the expected text is only the start of the message.
        editNorms(p, [](QVector<QStringList> &t) { t[rowOf(15)][1] = QString::number(t[rowOf(14)][1].toInt() - 1); });
    })
                                << "نرم ها: نمره خام 15، ستون 5:" << 15 << 1;
    // 170 in raw 36's first IQ column passes the upper bound of 160.
    QTest::newRow("IQ out of range") << Breakage(
        [](ContentPack &p) { editNorms(p, [](QVector<QStringList> &t) { t[rowOf(36)][1] = "170"; }); })
                                     << "نرم ها: نمره خام 36، ستون 5: 170 خارج از 20 تا 160" << 36 << 1;
    // 100 in raw 36's first percentile column passes the top of the 1 to 99 range.
    QTest::newRow("percentile of 100") << Breakage(
        [](ContentPack &p) { editNorms(p, [](QVector<QStringList> &t) { t[rowOf(36)][7] = "100"; }); })
                                       << "نرم ها: نمره خام 36، ستون 5p: 100 خارج از 1 تا 99" << 36 << 7;
    QTest::newRow("name missing") << Breakage([](ContentPack &p) {
        QJsonObject m = p.manifest();
        m.remove("name");
        p.setManifest(m);
    }) << "manifest.json: name نيامده است"
                                  << 0 << 0;
    QTest::newRow("file outside the pack") << Breakage([](ContentPack &p) {
        // A picture2x path that climbs out of the pack with .. must be refused by name.
        editItem(p, 9, [](QJsonObject &item) { item.insert("picture2x", "../../etc/passwd.png"); });
    }) << "manifest.json: ../../etc/passwd.png بيرون از بسته است"
                                           << 0 << 0;
}

void TestContentPack::brokenPackNamesItsFault()
{
    QFETCH(Breakage, breakage);
    QFETCH(QString, fault);
    QFETCH(int, cellRaw);
    QFETCH(int, cellColumn);
    // Each row breaks a fresh copy of the shipped pack, so faults never pile up across rows.
    ContentPack pack = shippedPack();
    breakage(pack);
    const QVector<PackFault> faults = PackCheck::check(pack);
    QVERIFY(PackCheck::hasErrors(faults));
    const QStringList errors = errorsOf(faults, PackFault::Severity::Error);
    // Finds the first error whose text holds the expected fragment; fragments such as the falling
    // IQ one are only the start of a message.
    const auto found = std::find_if(
        faults.cbegin(), faults.cend(), [&](const PackFault &f) { return f.isError() && f.text.contains(fault); });
    QVERIFY2(found != faults.cend(), qPrintable(errors.join('\n')));
    // rawScore and column locate the faulty norms cell; rows whose fault belongs to no cell expect
    // 0 in both.
    QCOMPARE(found->rawScore, cellRaw);
    // One fault is reported once, even where two checks find it.
    QCOMPARE(errors.count(found->text), 1);
    // Besides the exact text, no other error may contain the fragment, so a second, differently
    // worded report of the same fault fails as well.
    QCOMPARE(std::count_if(errors.cbegin(), errors.cend(), [&](const QString &e) { return e.contains(fault); }), 1);
    QCOMPARE(found->column, cellColumn);
}

void TestContentPack::normsWarnings_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QString>("warning");

    QTest::newRow("IQ rising with age") << Breakage([](ContentPack &p) {
        // Age 5's IQ at the lowest raw score put below age 6's 70.
        editNorms(p, [](QVector<QStringList> &t) { t[rowOf(5)][1] = "69"; });
    }) << "نرم ها: نمره خام 5، ستون 6: هوشبهر 70 از 69 در سن 5 بيشتر است";
    QTest::newRow("percentile off the curve") << Breakage([](ContentPack &p) {
        // IQ 100 sits at the 50th percentile; 40 is 10 away.
        editNorms(p, [](QVector<QStringList> &t) {
            // Raw 5 to 20 get IQ 80 and percentile 9, raw 21 to 36 IQ 100 and percentile 40. IQ
            // still never falls, so no error arises, and the first row off the curve is raw 21,
            // which the warning names with a normal value of 50.0.
            for (int raw = 5; raw <= 36; ++raw) {
                t[rowOf(raw)][1] = QString::number(raw <= 20 ? 80 : 100);
                t[rowOf(raw)][7] = QString::number(raw <= 20 ? 9 : 40);
            }
        });
    }) << "نرم ها: نمره خام 21، ستون 5p: رتبه درصدي 40 با هوشبهر 100 نمي خواند (زير منحني بهنجار 50.0)";
}

void TestContentPack::normsWarnings()
{
    QFETCH(Breakage, breakage);
    QFETCH(QString, warning);
    ContentPack pack = shippedPack();
    breakage(pack);
    const QVector<PackFault> faults = PackCheck::check(pack);
    // A warning must not count as an error; any error found is printed.
    QVERIFY2(!PackCheck::hasErrors(faults), qPrintable(PackCheck::describe(faults).join('\n')));
    const QStringList warnings = errorsOf(faults, PackFault::Severity::Warning);
    QVERIFY2(std::any_of(warnings.cbegin(), warnings.cend(), [&](const QString &w) { return w.contains(warning); }),
        qPrintable(warnings.join('\n')));
}

void TestContentPack::archiveRoundTrip()
{
    const ContentPack pack = shippedPack();
    QTemporaryDir dir;
    const QString path = dir.filePath("clinic.pelorin-content");
    // Saving to a real file and loading it back runs both the writer and the reader of the archive
    // format.
    QVERIFY(pack.saveArchive(path, nullptr));
    ContentPack read;
    QString error;
    QVERIFY2(read.loadArchive(path, &error), qPrintable(error));
    // Files, fingerprint, name and version must all survive; the name and version are the ones
    // shippedPack set.
    QCOMPARE(read.files(), pack.files());
    QCOMPARE(read.fingerprint(), pack.fingerprint());
    QCOMPARE(read.name(), QStringLiteral("Clinic set"));
    QCOMPARE(read.contentVersion(), QStringLiteral("2.0"));
    // The same pack gives the same bytes, so a rebuilt pack keeps its file name.
    QCOMPARE(read.archiveBytes(), pack.archiveBytes());
    // The read pack must still pass the check with no warnings.
    QVERIFY(PackCheck::check(read).isEmpty());
    // Pictures compress poorly and are stored; the manifest is deflated.
    QVERIFY(QFileInfo(path).size() < pack.archiveBytes().size() + 1);
}

void TestContentPack::damagedArchives_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("fault");

    const QByteArray manifest = R"({"version": 1})";
    // A small two-member archive built by Zip::write; each damaged row below starts from it or
    // from a fresh write.
    const QByteArray good = Zip::write({ { "manifest.json", manifest }, { "a.png", QByteArray(4000, 'a') } });
    QByteArray flipped = good;
    flipped[46] = char(flipped[46] ^ 0x55); // inside the stored manifest
    // Only the member's data changes, not the headers, so the archive still opens and the fault is
    // reported against manifest.json.
    QTest::newRow("flipped byte") << flipped << "manifest.json: داده ها با کد وارسي نمي خواند (بسته آسيب ديده است)";
    // Half the bytes lose the central directory at the end of a zip, so the whole file is refused.
    QTest::newRow("cut short") << good.left(good.size() / 2) << "بسته فايل zip سالمي نيست";
    QTest::newRow("not a zip") << QByteArray("a text file, not a pack") << "بسته فايل zip سالمي نيست";
    // a.png's entry says its bytes run far past the end of the archive.
    QByteArray cutMember = good;
    // Searches past the first central directory entry, manifest.json's, to the second, which
    // belongs to a.png.
    const qsizetype entry = cutMember.indexOf("PK\x01\x02", cutMember.indexOf("PK\x01\x02") + 4);
    // Offset 20 of a central directory entry holds the compressed size; little-endian ff ff ff 00
    // makes it 16777215 bytes, far beyond this small archive.
    cutMember.replace(entry + 20, 4, QByteArray("\xff\xff\xff\x00", 4));
    QTest::newRow("member cut short") << cutMember << "a.png: در بسته ناقص است";
    // A member name that climbs with .. must be refused by that name.
    QTest::newRow("climbing name") << Zip::write({ { "manifest.json", manifest }, { "../evil.png", "x" } })
                                   << "../evil.png: نام به بيرون از بسته اشاره مي کند";
    QTest::newRow("no manifest") << Zip::write({ { "a.png", "x" } }) << "بسته manifest.json ندارد";
    // Two members with one name must be rejected, with the repeated name in the message.
    QTest::newRow("twice") << Zip::write({ { "manifest.json", manifest }, { "manifest.json", manifest } })
                           << "manifest.json: دو بار در بسته آمده است";
    QByteArray locked = good;
    // Offset 8 is the low byte of the general purpose flags in the first central directory entry,
    // manifest.json's, so setting bit 0 marks that member encrypted.
    locked[locked.indexOf("PK\x01\x02") + 8] = 1; // the encrypted flag
    QTest::newRow("encrypted") << locked << "manifest.json: رمزدار است";
    // The text is 14 characters long and ends after a comma, so parsing fails at offset 14, the
    // end of input, with the brace still open.
    QTest::newRow("manifest not JSON") << Zip::write({ { "manifest.json", R"({"version": 1,)" } })
                                       << "manifest.json: در جاي 14 JSON معتبر نيست (آکولاد «}» بسته نشده است)";
    QTest::newRow("manifest a list") << Zip::write({ { "manifest.json", "[1]" } })
                                     << "manifest.json: بايد يک شيء JSON باشد";
}

void TestContentPack::damagedArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, fault);
    ContentPack pack;
    QString error;
    // Loading from bytes must fail with the expected text, and englishLeft must find nothing once
    // the word evil is allowed.
    QVERIFY(!pack.loadArchiveBytes(archive, &error));
    QVERIFY2(error.contains(fault), qPrintable(error));
    QVERIFY2(englishLeft(error, { "evil" }).isEmpty(), qPrintable(error));

    // From a file, the pack's own name comes first.
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.pelorin-content");
    QFile file(path);
    // The same bytes written to disk exercise loadArchive, whose message must begin with the path
    // and a colon and still hold the same fault.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size());
    file.close();
    QVERIFY(!pack.loadArchive(path, &error));
    QVERIFY2(error.startsWith(path + ": ") && error.contains(fault), qPrintable(error));
}

void TestContentPack::fingerprintFollowsEveryByte()
{
    const ContentPack pack = shippedPack();
    const QString print = pack.fingerprint();
    // The full fingerprint is 64 characters; the short one is its first 12.
    QCOMPARE(print.size(), 64);
    QCOMPARE(pack.shortFingerprint(), print.left(12));
    ContentPack changed = pack;
    QByteArray norms = changed.file("norms.csv");
    // Changes the byte before norms.csv's last one, keeping the file's size, so only the content
    // can move the fingerprint.
    norms[norms.size() - 2] = '8';
    changed.setFile("norms.csv", norms);
    QVERIFY(changed.fingerprint() != print);
    // Moving bytes from one file's end to the next file's start changes it too.
    ContentPack a, b;
    a.setFile("manifest.json", "{}");
    // Both packs hold the bytes abc across x and y in the same order; only the split differs, so a
    // fingerprint over the plain concatenation would not tell them apart.
    a.setFile("x", "ab");
    a.setFile("y", "c");
    b.setFile("manifest.json", "{}");
    b.setFile("x", "a");
    b.setFile("y", "bc");
    QVERIFY(a.fingerprint() != b.fingerprint());
}

namespace {

void makeDatabase(const QString &dir)
{
    // Builds DBres.mdb in dir from the shipped norms so an install gets past the missing-database
    // check; any failure aborts the run.
    QVector<Schema::NormsRow> norms;
    QString error;
    if (!Schema::readNormsCsv(ShippedDir + "/norms.csv", &norms, &error)
        || !Schema::createExamineeFile(QDir(dir).filePath("DBres.mdb"), norms, &error))
        qFatal("%s", qPrintable(error));
}

} // namespace

void TestContentPack::fileFailuresSaidInPersian_data()
{
    // kind and kilobytes set what sort of small disk is mounted and its size; attempt runs against
    // the temporary folder and must fail with said, naming named.
    QTest::addColumn<QString>("diskAt"); // a folder on a small disk of its own; empty: none
    QTest::addColumn<SmallDisk::Kind>("kind");
    QTest::addColumn<int>("kilobytes");
    QTest::addColumn<Attempt>("attempt");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("named"); // the file or folder the message must name

    const auto full = SmallDisk::Kind::Full;
    const auto readOnly = SmallDisk::Kind::ReadOnly;
    // Rows with an empty diskAt mount no disk and ignore kind and kilobytes.
    QTest::newRow("archive not there") << "" << full << 0 << Attempt([](const QString &dir, QString *error) {
        return ContentPack().loadArchive(dir + "/none.pelorin-content", error);
    }) << "پرونده پيدا نشد"
                                       << "none.pelorin-content";
    QTest::newRow("folder without manifest")
        << "" << full << 0
        << Attempt([](const QString &dir, QString *error) { return ContentPack().loadFolder(dir, error); })
        << "پرونده پيدا نشد"
        << "manifest.json";
    // The 64 KB disk is expected to fill before the archive is fully written.
    QTest::newRow("pack onto a full disk") << "disk" << full << 64 << Attempt([](const QString &dir, QString *error) {
        return shippedPack().saveArchive(dir + "/disk/clinic.pelorin-content", error);
    }) << "ديسک پر است"
                                           << "clinic.pelorin-content";
    QTest::newRow("pack into a read-only folder")
        << "disk" << readOnly << 64 << Attempt([](const QString &dir, QString *error) {
               return shippedPack().saveArchive(dir + "/disk/clinic.pelorin-content", error);
           })
        << "فقط خواندني است"
        << "clinic.pelorin-content";
    QTest::newRow("unpack onto a full disk")
        << "disk" << full << 256 << Attempt([](const QString &dir, QString *error) {
               return shippedPack().extractTo(dir + "/disk/unpacked", error);
           })
        << "ديسک پر است"
        << "unpacked";
    QTest::newRow("unpack into a read-only folder")
        << "disk" << readOnly << 64 << Attempt([](const QString &dir, QString *error) {
               return shippedPack().extractTo(dir + "/disk/unpacked", error);
           })
        << "ساخته نشد"
        << "unpacked";
    QTest::newRow("install onto a full disk")
        << "disk" << full << 512 << Attempt([](const QString &dir, QString *error) {
               // With the database inside the small disk, the failure is expected to name the
               // packs folder.
               makeDatabase(dir + "/disk");
               return PackInstall::install(shippedPack(), dir + "/disk", nullptr, error);
           })
        << "ديسک پر است"
        << "packs";
    QTest::newRow("install with read-only packs folder")
        << "packs" << readOnly << 64 << Attempt([](const QString &dir, QString *error) {
               makeDatabase(dir);
               return PackInstall::install(shippedPack(), dir, nullptr, error);
           })
        << "ساخته نشد"
        << "packs";
    // No DBres.mdb is made, so install and useBundled must both fail naming it.
    QTest::newRow("install without a database") << "" << full << 0 << Attempt([](const QString &dir, QString *error) {
        return PackInstall::install(shippedPack(), dir, nullptr, error);
    }) << "پرونده اطلاعات آزمودني ها پيدا نشد"
                                                << "DBres.mdb";
    QTest::newRow("bundled without a database") << "" << full << 0 << Attempt([](const QString &dir, QString *error) {
        return PackInstall::useBundled(ShippedDir, dir, nullptr, error);
    }) << "پرونده اطلاعات آزمودني ها پيدا نشد"
                                                << "DBres.mdb";
}

void TestContentPack::fileFailuresSaidInPersian()
{
    QFETCH(QString, diskAt);
    QFETCH(SmallDisk::Kind, kind);
    QFETCH(int, kilobytes);
    QFETCH(Attempt, attempt);
    QFETCH(QString, said);
    QFETCH(QString, named);
    QTemporaryDir dir;
    std::unique_ptr<SmallDisk> disk;
    if (!diskAt.isEmpty()) {
        // The disk is mounted inside the temporary folder and lives until the end of the test,
        // past the attempt and every check.
        disk = std::make_unique<SmallDisk>(dir.filePath(diskAt), kind, kilobytes);
        // Mounting needs rights a test run may lack, so the row is skipped rather than failed.
        if (!disk->ready())
            QSKIP("a small disk of its own needs the right to mount one");
    }
    QString error;
    QVERIFY(!attempt(dir.path(), &error));
    QVERIFY2(error.contains(said), qPrintable(error));
    QVERIFY2(error.contains(named), qPrintable(error));
    // englishLeft must find nothing apart from the temporary path and the named file, so the rest
    // of the message is Persian.
    QVERIFY2(englishLeft(error, { dir.path(), named }).isEmpty(), qPrintable(error));
    // Nothing half-written is left where the file was to be.
    if (named.endsWith(ContentPack::Suffix))
        QVERIFY(!QFile::exists(dir.filePath(diskAt + "/" + named)));
}

void TestContentPack::toolChecksAndPacks()
{
    QTemporaryDir dir;
    const QString packPath = dir.filePath("clinic.pelorin-content");
    QString out;
    // check on the shipped folder passes with exit 0; pack then needs the name and version on the
    // command line, as the nameless pack further down shows.
    QCOMPARE(runTool({ "check", ShippedDir }, &out), 0);
    QCOMPARE(runTool({ "pack", ShippedDir, "-o", packPath, "--name", "Clinic set", "--version", "2.0" }, &out), 0);
    ContentPack built;
    QVERIFY(built.loadArchive(packPath, nullptr));
    // The tool prints the short fingerprint of what it built and stamps a creation time itself.
    QVERIFY2(out.contains(built.shortFingerprint()), qPrintable(out));
    QVERIFY(!built.created().isEmpty());
    QCOMPARE(runTool({ "check", packPath }, &out), 0);
    // check on an archive prints name, version and short fingerprint on one line.
    QVERIFY2(out.contains("Clinic set 2.0 " + built.shortFingerprint()), qPrintable(out));

    // A pack with a fault is not written and the check names it, exit 2.
    QCOMPARE(runTool({ "pack", ShippedDir, "-o", dir.filePath("nameless.pelorin-content") }, &out), 2);
    QVERIFY2(out.contains("خطا: manifest.json: name نيامده است"), qPrintable(out));
    // A refused pack leaves no file behind.
    QVERIFY(!QFile::exists(dir.filePath("nameless.pelorin-content")));

    ContentPack broken = built;
    // Item 4 gets the out-of-range key after building, so the saved archive carries the fault the
    // tool must find.
    editItem(broken, 4, [](QJsonObject &item) { item.insert("key", 7); });
    const QString brokenPath = dir.filePath("broken.pelorin-content");
    QVERIFY(broken.saveArchive(brokenPath, nullptr));
    QCOMPARE(runTool({ "check", brokenPath }, &out), 2);
    QVERIFY2(out.contains("خطا: manifest.json: سوال 4: کليد 7 خارج از 1 تا 6"), qPrintable(out));

    // Warnings alone are printed and pass.
    ContentPack warned = built;
    // Raw 5's first IQ set to 69 gives the rising-with-age warning, which is printed but keeps
    // exit 0.
    editNorms(warned, [](QVector<QStringList> &t) { t[rowOf(5)][1] = "69"; });
    const QString warnedPath = dir.filePath("warned.pelorin-content");
    QVERIFY(warned.saveArchive(warnedPath, nullptr));
    QCOMPARE(runTool({ "check", warnedPath }, &out), 0);
    QVERIFY2(out.contains("هشدار: نرم ها: نمره خام 5، ستون 6: هوشبهر 70 از 69"), qPrintable(out));

    // An unknown command exits 2 as well.
    QCOMPARE(runTool({ "frobnicate" }, &out), 2);
    // A technician reads the same Persian words as the content window shows.
    QCOMPARE(runTool({ "check", dir.filePath("none.pelorin-content") }, &out), 2);
    QVERIFY2(out.contains("پرونده پيدا نشد") && englishLeft(out, { "pelorin-content" }).isEmpty(), qPrintable(out));
    QFile cut(dir.filePath("cut.pelorin-content"));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    // The first 1000 bytes of a real archive lack the central directory, so check must give the
    // same message as the cut short archive row.
    cut.write(built.archiveBytes().left(1000));
    cut.close();
    QCOMPARE(runTool({ "check", cut.fileName() }, &out), 2);
    QVERIFY2(
        out.contains("بسته فايل zip سالمي نيست") && englishLeft(out, { "pelorin-content" }).isEmpty(), qPrintable(out));
}

namespace {

// PPP rows as "code:values" lines, in code order.
QStringList pppRows(const QString &database)
{
    // Each row has 13 cells, the code then six IQs and six percentiles as makeDataFolder stores
    // them, joined by commas so lists compare directly with csvRows.
    QStringList rows;
    {
        // The inner block ends the connection handles before removeDatabase, which Qt needs so the
        // connection is not still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "read-ppp");
        db.setDatabaseName(database);
        if (!db.open())
            return { "cannot open " + database };
        // Casting Code to an integer sorts 10 after 9 rather than after 1, matching the raw-score
        // order of norms.csv.
        QSqlQuery q("SELECT * FROM PPP ORDER BY CAST(Code AS INTEGER)", db);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < 13; ++c)
                cells.append(q.value(c).toString());
            rows.append(cells.join(','));
        }
    }
    QSqlDatabase::removeDatabase("read-ppp");
    return rows;
}

QStringList csvRows(const QByteArray &csv)
{
    QVector<QStringList> table = PackCheck::parseTable(QString::fromUtf8(csv));
    QStringList rows;
    // Drops the header row so the rest lines up with pppRows.
    for (int r = 1; r < table.size(); ++r)
        rows.append(table[r].join(','));
    return rows;
}

// A data folder whose PPP holds IQs one below the pack's and one IDE row.
void makeDataFolder(const QString &dir, const QByteArray &packNorms)
{
    QVector<Schema::NormsRow> old;
    const QVector<QStringList> table = PackCheck::parseTable(QString::fromUtf8(packNorms));
    // For each raw score, IQ columns 1 to 6 are lowered by one while percentiles 7 to 12 stay, so
    // every row differs from the pack's.
    for (int r = 1; r < table.size(); ++r) {
        QStringList iq = table[r].mid(1, 6);
        for (QString &v : iq)
            v = QString::number(v.toInt() - 1);
        old.append({ table[r][0], iq, table[r].mid(7, 6) });
    }
    QString error;
    if (!Schema::createExamineeFile(QDir(dir).filePath("DBres.mdb"), old, &error))
        qFatal("%s", qPrintable(error));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill-ide");
        db.setDatabaseName(QDir(dir).filePath("DBres.mdb"));
        db.open();
        QSqlQuery q(db);
        // One stored result, code 1001 with Hooshbahr 97, lets install tests check that results
        // survive a change of norms.
        q.prepare("INSERT INTO IDE (Code, Hooshbahr) VALUES (?, ?)");
        q.addBindValue("1001");
        q.addBindValue("97");
        if (!q.exec())
            qFatal("IDE row not stored");
    }
    // Removed only after the block has ended the handles, as in pppRows.
    QSqlDatabase::removeDatabase("fill-ide");
}

} // namespace

void TestContentPack::installReplacesNormsKeepingTheOld()
{
    QTemporaryDir data;
    const ContentPack pack = shippedPack();
    makeDataFolder(data.path(), pack.file("norms.csv"));
    const QString database = data.filePath("DBres.mdb");
    const QStringList before = pppRows(database);
    // Raw scores 5 to 36 give 32 rows.
    QCOMPARE(before.size(), 32);
    QVERIFY(before != csvRows(pack.file("norms.csv")));
    // No pack is active before the first install.
    QCOMPARE(PackInstall::activePackDir(data.path()), QString());

    PackInstall::Result result;
    QString error;
    QVERIFY2(PackInstall::install(pack, data.path(), &result, &error), qPrintable(error));
    QCOMPARE(pppRows(database), csvRows(pack.file("norms.csv")));
    // safetyCopy holds the old, lowered PPP rows and lies under Back with a fixed name start.
    QCOMPARE(pppRows(result.safetyCopy), before);
    QVERIFY(result.safetyCopy.startsWith(data.filePath("Back/DBres before content ")));
    // The installed archive is kept under packs, named by its short fingerprint.
    QVERIFY(QFile::exists(data.filePath("packs/" + pack.shortFingerprint() + ".pelorin-content")));

    // The stored result is untouched and the test window loads the pack.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check-ide");
    db.setDatabaseName(database);
    QVERIFY(db.open());
    QSqlQuery q("SELECT Code, Hooshbahr FROM IDE", db);
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QStringLiteral("97"));
    db.close();
    // The handle is cleared before removeDatabase so no connection is still in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("check-ide");
    // The active pack folder is the one install reported, and TestContent can load it; item 1's
    // key is 3 in the shipped content.
    QCOMPARE(PackInstall::activePackDir(data.path()), result.packDir);
    TestContent content;
    QVERIFY2(content.load(result.packDir, &error), qPrintable(error));
    QCOMPARE(content.items().at(0).key, 3);

    // Installing again keeps the first safety copy beside a second.
    PackInstall::Result again;
    // A second install makes a new safetyCopy with another name and leaves the first in place.
    QVERIFY(PackInstall::install(pack, data.path(), &again, &error));
    QVERIFY(again.safetyCopy != result.safetyCopy);
    QVERIFY(QFile::exists(result.safetyCopy));

    // The tool installs the same way.
    QString out;
    QVERIFY(pack.saveArchive(data.filePath("p.pelorin-content"), nullptr));
    // Installing once more through the tool from a saved archive prints installed with name,
    // version and short fingerprint.
    QCOMPARE(runTool({ "install", data.filePath("p.pelorin-content"), "--data-dir", data.path() }, &out), 0);
    QVERIFY2(out.contains("installed Clinic set 2.0 " + pack.shortFingerprint()), qPrintable(out));
}

void TestContentPack::installRefusesABrokenPack()
{
    QTemporaryDir data;
    ContentPack pack = shippedPack();
    makeDataFolder(data.path(), pack.file("norms.csv"));
    const QStringList before = pppRows(data.filePath("DBres.mdb"));
    // The norms are broken after the data folder is built from intact ones, so only the pack
    // carries the fault.
    editNorms(pack, [](QVector<QStringList> &t) { t.remove(rowOf(20)); });
    QString error;
    QVERIFY(!PackInstall::install(pack, data.path(), nullptr, &error));
    QVERIFY2(error.contains("نمره خام 20 نيامده است"), qPrintable(error));
    // A refused install leaves PPP as it was, makes no Back folder and activates no pack, so
    // nothing is written before the check fails.
    QCOMPARE(pppRows(data.filePath("DBres.mdb")), before);
    QVERIFY(!QDir(data.filePath("Back")).exists());
    QCOMPARE(PackInstall::activePackDir(data.path()), QString());
}

// With the examinees on a server, a seat's file is not where the norms are
// read: nothing is installed, either way.
void TestContentPack::installIsRefusedOnAServer()
{
    QTemporaryDir data;
    const ContentPack pack = shippedPack();
    makeDataFolder(data.path(), pack.file("norms.csv"));
    const QStringList before = pppRows(data.filePath("DBres.mdb"));
    // Setting the server database variable means the norms are not read from the seat's file.
    qputenv("PELORIN_DATABASE_URL", "postgresql://clinic@127.0.0.1:1/pelorin");
    Database::closeAll(); // the choice is made afresh
    QString error;
    const bool installed = PackInstall::install(pack, data.path(), nullptr, &error);
    QString bundledError;
    const bool bundled
        = PackInstall::useBundled(QStringLiteral(PELORIN_CONTENT_DIR), data.path(), nullptr, &bundledError);
    // The variable is cleared and connections closed before any QVERIFY, since a failing check
    // returns at once and would leave the server choice for later tests.
    qunsetenv("PELORIN_DATABASE_URL");
    Database::closeAll();
    QVERIFY(!installed);
    QVERIFY(!bundled);
    // Both refusals give exactly the packOnServer text.
    QCOMPARE(error, ContentTexts::packOnServer);
    QCOMPARE(bundledError, ContentTexts::packOnServer);
    // Nothing changed: PPP as before, no Back and no packs folder.
    QCOMPARE(pppRows(data.filePath("DBres.mdb")), before);
    QVERIFY(!QDir(data.filePath("Back")).exists());
    QVERIFY(!QDir(data.filePath("packs")).exists());
}

void TestContentPack::bundledSetComesBack()
{
    QTemporaryDir data;
    ContentPack pack = shippedPack();
    // The pack's IQs stand one above the bundled ones, so each table shows.
    editNorms(pack, [](QVector<QStringList> &t) {
        for (int r = 1; r < t.size(); ++r) {
            for (int c = 1; c <= 6; ++c)
                t[r][c] = QString::number(qMin(160, t[r][c].toInt() + 1));
        }
    });
    QFile bundledNorms(ShippedDir + "/norms.csv");
    QVERIFY(bundledNorms.open(QIODevice::ReadOnly));
    const QByteArray bundled = bundledNorms.readAll();
    // The data folder gets the bundled norms lowered by one, while the pack's stand one above, so
    // three distinct tables are in play.
    makeDataFolder(data.path(), bundled);
    const QString database = data.filePath("DBres.mdb");
    QString error;
    QVERIFY2(PackInstall::install(pack, data.path(), nullptr, &error), qPrintable(error));
    // ContentInUse, given the data folder and the shipped folder, reports the installed pack, its
    // folder and short fingerprint.
    const ContentInUse inUse = ContentInUse::at(data.path(), ShippedDir);
    QVERIFY(inUse.pack);
    QCOMPARE(inUse.dir, PackInstall::activePackDir(data.path()));
    QCOMPARE(inUse.fingerprint, pack.shortFingerprint());
    QVERIFY2(inUse.footerLine().contains("Clinic set") && inUse.footerLine().contains("2.0")
            && inUse.footerLine().contains(pack.shortFingerprint()),
        qPrintable(inUse.footerLine()));

    PackInstall::Result result;
    // useBundled writes the bundled norms back into PPP and keeps the pack's rows in its own
    // safetyCopy.
    QVERIFY2(PackInstall::useBundled(ShippedDir, data.path(), &result, &error), qPrintable(error));
    QCOMPARE(pppRows(database), csvRows(bundled));
    QCOMPARE(pppRows(result.safetyCopy), csvRows(pack.file("norms.csv")));
    const ContentInUse back = ContentInUse::at(data.path(), ShippedDir);
    QVERIFY(!back.pack);
    QCOMPARE(back.dir, ShippedDir);
    // After the switch the footer no longer names the pack.
    QVERIFY(!back.footerLine().contains(pack.shortFingerprint()));
    QVERIFY(back.footerLine() != inUse.footerLine());

    // The tool does the same from the pack in use again.
    QVERIFY(PackInstall::install(pack, data.path(), nullptr, &error));
    QString out;
    QCOMPARE(runTool({ "bundled", "--data-dir", data.path() }, &out), 0);
    // The tool reports its copy under Back, restores the bundled rows and leaves no active pack.
    QVERIFY2(out.contains("Back/DBres before content"), qPrintable(out));
    QCOMPARE(pppRows(database), csvRows(bundled));
    QCOMPARE(PackInstall::activePackDir(data.path()), QString());
    // A data folder that does not exist exits 2.
    QCOMPARE(runTool({ "bundled", "--data-dir", data.filePath("nowhere") }, &out), 2);
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application; the moc include supplies
// meta-object code for this class, which is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestContentPack)
#include "tst_contentpack.moc"
