/*
 * Tests the loading and checking of test content: manifest.json, its pictures, the answer form and
 * the norms table. Most cases start from a manifest that passes every check and change one value
 * at a path. Each failure must give a message that starts with the manifest's path, contains the
 * expected text and, once quoted names and paths are taken out, has no English words left
 * (englishLeft). Other cases check the shipped folder itself and the picture check that runs ahead
 * of load() off the event loop, whose results later load() calls use.
 */
#include "test/content/CheckTexts.h"
#include "test/content/TestContent.h"

#include "EnglishLeft.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// The shipped content folder, fixed at build time. Several tests read it directly, so they fail
// when the shipped files change shape.
const QString ShippedDir = QStringLiteral(PELORIN_CONTENT_DIR);

// Manifest rectangles are arrays in the order left, top, width, height.
QJsonArray rect(int l, int t, int w, int h)
{
    return { l, t, w, h };
}

// A manifest that passes every check, over one shared picture.
QJsonObject validManifest()
{
    // Column k % 3 puts the six options at lefts 540, 3540 and 6540. k < 3 picks the upper row at
    // top 3720, otherwise the lower row at 4860. Every option is 2400 x 915, so the right edge is
    // 6540 + 2400 = 8940. The brokenManifest rows move single edges just outside the limits that
    // the checker accepts.
    QJsonArray items;
    for (int n = 1; n <= 36; ++n) {
        QJsonArray options;
        for (int k = 0; k < 6; ++k)
            options.append(rect(540 + (k % 3) * 3000, k < 3 ? 3720 : 4860, 2400, 915));
        // The key (n % 6) + 1 cycles through places 1..6. Item 5 gets key 6, which brokenManifest
        // checks through answerKey().at(4).
        items.append(QJsonObject { { "number", n }, { "picture", "item.png" }, { "picture2x", "item@2x.png" },
            { "options", options }, { "key", (n % 6) + 1 } });
    }
    return QJsonObject { { "version", 1 }, { "answerForm", "form.png" }, { "items", items } };
}

// Replaces (or with an undefined value removes) the value at a path such as
// "items/4/options/1/2".
QJsonValue patched(const QJsonValue &node, QStringList path, const QJsonValue &value)
{
    // An empty path means the node itself is replaced. The recursion ends here when it reaches the
    // last segment with a defined value.
    if (path.isEmpty())
        return value;
    // The path is taken by value, so removing the head here leaves the caller's list as it was.
    const QString head = path.takeFirst();
    // Qt JSON values are copies, so each level edits its own copy and returns it. The parent
    // stores the result back. Without that, a change deep in "items/4/options/1/2" would never
    // reach the top object.
    if (node.isArray()) {
        QJsonArray a = node.toArray();
        // Array segments are indices in text form. For example, "items/35" with an undefined value
        // removes the 36th item, leaving 35.
        const int i = head.toInt();
        if (path.isEmpty() && value.isUndefined())
            a.removeAt(i);
        else
            a[i] = patched(a.at(i), path, value);
        return a;
    }
    QJsonObject o = node.toObject();
    if (path.isEmpty() && value.isUndefined())
        o.remove(head);
    else
        o[head] = patched(o.value(head), path, value);
    return o;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writePicture(const QString &path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(image.save(path, "PNG"));
}

// A picture of the given size whose file stops at 60 %: the header is whole,
// the rows at the bottom are missing.
void writeCutPicture(const QString &path, int w, int h, const char *format)
{
    // The pixel pattern changes at every pixel, so the encoded data is long. A cut at 60 % then
    // falls inside the image rows and not in the header.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, format));
    // Keeps the first 60 % of the encoded bytes. For example, 10000 bytes become 6000.
    writeFile(path, bytes.left(bytes.size() * 6 / 10));
    // QImageReader::size() reads only the header. This confirms the header survived the cut and
    // still gives the full size, so only a full read can find the damage.
    QCOMPARE(QImageReader(path).size(), QSize(w, h));
}

// A small content folder that loads: the valid manifest over its pictures.
void writeContent(const QString &dir)
{
    // The sizes are the ones load() requires. The 2x picture is exactly twice the 1x size, and the
    // answer form is 1860 x 2400.
    writePicture(QDir(dir).filePath("item.png"), 633, 421);
    writePicture(QDir(dir).filePath("item@2x.png"), 1266, 842);
    writePicture(QDir(dir).filePath("form.png"), 1860, 2400);
    writeFile(QDir(dir).filePath("manifest.json"), QJsonDocument(validManifest()).toJson());
}

QJsonObject shippedManifest()
{
    // A missing or unreadable file gives an empty object. Callers then see no items and fail on
    // their size checks.
    QFile f(QDir(ShippedDir).filePath("manifest.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Manifest rectangles are in twips. Dividing by 15 gives pixels at 96 dots per inch: 3720 twips
// becomes 248 pixels.
QRect pixels(const QJsonValue &twips)
{
    const QJsonArray a = twips.toArray();
    return QRect(a[0].toInt() / 15, a[1].toInt() / 15, a[2].toInt() / 15, a[3].toInt() / 15);
}

// Pixels of two equally sized areas that differ clearly in some channel.
int differingPixels(const QImage &image, const QRect &a, const QRect &b)
{
    // Walks the area of a and reads b at the same offset. The caller must make the two areas the
    // same size, which optionsDifferVisibly checks first.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = image.pixel(a.left() + x, a.top() + y);
            const QRgb q = image.pixel(b.left() + x, b.top() + y);
            const int d = std::max(
                { std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
            // A pixel counts only when some channel differs by more than 48 of 255. Faint
            // anti-aliasing noise does not make two options count as different.
            if (d > 48)
                ++count;
        }
    }
    return count;
}

} // namespace

// The cases share one temporary folder, filled once with good and bad pictures. brokenManifest
// rewrites manifest.json in it for every data row.
class TestContentTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writePicture(m_dir.filePath("item.png"), 633, 421);
        writePicture(m_dir.filePath("item@2x.png"), 1266, 842);
        writePicture(m_dir.filePath("small.png"), 600, 400);
        writePicture(m_dir.filePath("form.png"), 1860, 2400);
        // This starts like a PNG signature but is not one, so the format cannot be recognised.
        writeFile(m_dir.filePath("broken.png"), "\x89PNG not really");
        // Zero bytes, for the message about an empty file.
        writeFile(m_dir.filePath("empty.png"), QByteArray());
        // A PNG by its signature whose header chunk is garbage.
        writeFile(
            m_dir.filePath("garbled.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + QByteArray(40, 'x'));
        writeCutPicture(m_dir.filePath("cut.png"), 633, 421, "PNG");
        // The cut JPEG covers the second picture format, and as picture2x it covers the 2x slot.
        writeCutPicture(m_dir.filePath("cut@2x.jpg"), 1266, 842, "JPEG");
    }

    void brokenManifest_data()
    {
        QTest::addColumn<QString>("path");
        // Each value is JSON text, so strings carry their own quotes, as in "\"gone.png\"".
        QTest::addColumn<QString>("value"); // JSON text; empty removes the value
        QTest::addColumn<QString>("message");

        // A row with an empty path leaves the manifest untouched and must load.
        QTest::newRow("valid") << ""
                               << ""
                               << "";
        QTest::newRow("version") << "version"
                                 << "2"
                                 << "version: 2 پشتيباني نمي شود (بايد 1 باشد)";
        QTest::newRow("no version") << "version"
                                    << ""
                                    << "version: بايد عدد صحيح باشد";
        QTest::newRow("35 items") << "items/35"
                                  << ""
                                  << "items: بايد 36 سوال داشته باشد، 35 سوال دارد";
        QTest::newRow("item not an object") << "items/3"
                                            << "7"
                                            << "سوال رديف 4: بايد يک شيء JSON باشد";
        QTest::newRow("number twice") << "items/1/number"
                                      << "1"
                                      << "سوال رديف 2: شماره سوال 1 دو بار آمده است";
        QTest::newRow("number 0") << "items/0/number"
                                  << "0"
                                  << "سوال رديف 1: شماره 0 خارج از 1 تا 36";
        QTest::newRow("number fraction") << "items/0/number"
                                         << "1.5"
                                         << "سوال رديف 1: number: بايد عدد صحيح باشد";
        QTest::newRow("key 7") << "items/4/key"
                               << "7"
                               << "سوال 5: کليد 7 خارج از 1 تا 6";
        QTest::newRow("key 0") << "items/4/key"
                               << "0"
                               << "سوال 5: کليد 0 خارج از 1 تا 6";
        QTest::newRow("key text") << "items/4/key"
                                  << "\"3\""
                                  << "سوال 5: key: بايد عدد صحيح باشد";
        QTest::newRow("five options") << "items/6/options/5"
                                      << ""
                                      << "سوال 7: options: بايد 6 گزينه داشته باشد";
        QTest::newRow("rect of three") << "items/6/options/0/3"
                                       << ""
                                       << "سوال 7: گزينه 1: بايد [چپ، بالا، پهنا، بلندي] باشد";
        QTest::newRow("negative left") << "items/6/options/0/0"
                                       << "-15"
                                       << "سوال 7: گزينه 1: مکان بايد صفر يا بيشتر و اندازه بيشتر از صفر باشد";
        // The valid upper-row top is 3720. The accepted range 3480..4020 is tested one step of 15
        // below (3465) and one step above (4035).
        QTest::newRow("upper top low") << "items/2/options/1/1"
                                       << "3465"
                                       << "سوال 3: گزينه 2: بالاي 3465 خارج از 3480 تا 4020";
        QTest::newRow("upper top high") << "items/2/options/1/1"
                                        << "4035"
                                        << "سوال 3: گزينه 2: بالاي 4035 خارج از 3480 تا 4020";
        QTest::newRow("lower top low") << "items/2/options/4/1"
                                       << "4545"
                                       << "سوال 3: گزينه 5: بالاي 4545 خارج از 4560 تا 5220";
        QTest::newRow("lower top high") << "items/2/options/4/1"
                                        << "5235"
                                        << "سوال 3: گزينه 5: بالاي 5235 خارج از 4560 تا 5220";
        // The valid width is 2400. The accepted range 1215..2595 is probed at 1200 and 2610.
        QTest::newRow("narrow") << "items/8/options/2/2"
                                << "1200"
                                << "سوال 9: گزينه 3: پهناي 1200 خارج از 1215 تا 2595";
        QTest::newRow("wide") << "items/8/options/0/2"
                              << "2610"
                              << "سوال 9: گزينه 1: پهناي 2610 خارج از 1215 تا 2595";
        QTest::newRow("low") << "items/8/options/3/3"
                             << "780"
                             << "سوال 9: گزينه 4: بلندي 780 خارج از 795 تا 975";
        QTest::newRow("high") << "items/8/options/3/3"
                              << "990"
                              << "سوال 9: گزينه 4: بلندي 990 خارج از 795 تا 975";
        // Left 6990 plus width 2400 puts the right edge at 9390, past the limit of 9375.
        QTest::newRow("beyond right") << "items/35/options/5/0"
                                      << "6990"
                                      << "سوال 36: گزينه 6: لبه راست 9390 از 9375 فراتر است";
        // Option 2's left of 300 is left of option 1's left of 540, so the order is wrong before
        // any overlap is checked.
        QTest::newRow("out of order") << "items/35/options/1/0"
                                      << "300"
                                      << "سوال 36: گزينه 2: بايد در سمت راست گزينه 1 باشد";
        // Option 1 spans lefts 540 to 2940, so option 2 starting at 2700 overlaps it by 240.
        QTest::newRow("overlap") << "items/35/options/1/0"
                                 << "2700"
                                 << "سوال 36: گزينه 2: با گزينه 1 همپوشاني دارد";
        // Option 4 shares option 1's column. Moved up to top 4560, it falls inside option 1's span
        // of 3720 to 4635, so rows overlap too.
        QTest::newRow("rows overlap") << "items/35/options/3/1"
                                      << "4560"
                                      << "سوال 36: گزينه 4: با گزينه 1 همپوشاني دارد";
        QTest::newRow("no picture") << "items/10/picture"
                                    << ""
                                    << "سوال 11: picture نام تصوير را ندارد";
        QTest::newRow("picture missing") << "items/10/picture"
                                         << "\"gone.png\""
                                         << "gone.png پيدا نشد";
        QTest::newRow("picture size") << "items/10/picture"
                                      << "\"small.png\""
                                      << "small.png 600 x 400 پيکسل است، بايد 633 x 421 باشد";
        QTest::newRow("picture unreadable") << "items/10/picture"
                                            << "\"broken.png\""
                                            << "broken.png خوانده نمي شود (قالب آن شناخته نيست، بايد PNG يا JPEG باشد)";
        QTest::newRow("picture empty") << "items/10/picture"
                                       << "\"empty.png\""
                                       << "empty.png خوانده نمي شود (خالي است يا داده اي ندارد)";
        QTest::newRow("picture garbled") << "items/10/picture"
                                         << "\"garbled.png\""
                                         << "garbled.png خوانده نمي شود (داده هاي آن آسيب ديده است)";
        QTest::newRow("picture cut") << "items/10/picture"
                                     << "\"cut.png\""
                                     << "cut.png کامل خوانده نمي شود";
        QTest::newRow("picture2x cut") << "items/10/picture2x"
                                       << "\"cut@2x.jpg\""
                                       << "cut@2x.jpg کامل خوانده نمي شود";
        // Puts the 633 x 421 picture where the doubled size, 1266 x 842, is required.
        QTest::newRow("picture2x size") << "items/10/picture2x"
                                        << "\"item.png\""
                                        << "item.png 633 x 421 پيکسل است، بايد 1266 x 842 باشد";
        QTest::newRow("no answer form") << "answerForm"
                                        << ""
                                        << "answerForm: نيامده است";
        QTest::newRow("answer form missing") << "answerForm"
                                             << "\"nothing.png\""
                                             << "nothing.png پيدا نشد";
        QTest::newRow("answer boxes short") << "answerBoxes"
                                            << "[[1,2,3,4]]"
                                            << "answerBoxes: بايد 36 مستطيل داشته باشد";
        QTest::newRow("reliability number") << "reliability"
                                            << "0.9"
                                            << "reliability: بايد براي هر سن يک عدد بدهد";
        QTest::newRow("reliability age") << "reliability"
                                         << "{\"seven\": 0.9}"
                                         << "reliability: seven: سن به سال کامل نيست";
        QTest::newRow("reliability 1") << "reliability"
                                       << "{\"7\": 1}"
                                       << "reliability: 7: بايد عددي بين 0 و 1 باشد";
        QTest::newRow("reliability text") << "reliability"
                                          << "{\"7\": \"0.9\"}"
                                          << "reliability: 7: بايد عددي بين 0 و 1 باشد";
    }

    void brokenManifest()
    {
        QFETCH(QString, path);
        QFETCH(QString, value);
        QFETCH(QString, message);

        QJsonValue replacement(QJsonValue::Undefined);
        if (!value.isEmpty())
            replacement = QJsonDocument::fromJson("[" + value.toUtf8() + "]").array().at(0);
        const QJsonValue manifest
            = path.isEmpty() ? QJsonValue(validManifest()) : patched(validManifest(), path.split('/'), replacement);
        writeFile(m_dir.filePath("manifest.json"), QJsonDocument(manifest.toObject()).toJson());

        // A fresh TestContent for each row, so the final isEmpty check shows that a failed load
        // left nothing behind.
        TestContent content;
        QString error;
        const bool ok = content.load(m_dir.path(), &error);
        if (message.isEmpty()) {
            QVERIFY2(ok, qPrintable(error));
            QCOMPARE(content.items().size(), 36);
            QCOMPARE(content.items().at(4).number, 5);
            QCOMPARE(content.answerKey().at(4), 6);
            QCOMPARE(content.items().at(0).options[5], QRect(6540, 4860, 2400, 915));
            QCOMPARE(content.items().at(0).picture2xPath, m_dir.filePath("item@2x.png"));
            QCOMPARE(content.answerFormPath(), m_dir.filePath("form.png"));
            QVERIFY(!content.reliability(7)); // optional: absent means no interval
            return;
        }
        QVERIFY(!ok);
        // Every manifest error starts with the file's full path and ": ", so the clinic knows
        // which file to open.
        QVERIFY2(error.startsWith(m_dir.filePath("manifest.json") + ": "), qPrintable(error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // The manifest's own field names stay as the file spells them.
        const QStringList quoted = QStringList { m_dir.path() } + path.split('/')
            + value.split(QRegularExpression("[^A-Za-z0-9@._]+"), Qt::SkipEmptyParts);
        QVERIFY2(englishLeft(error, quoted).isEmpty(), qPrintable(error));
        QVERIFY(content.items().isEmpty());
    }

    void unreadableManifest_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Each row gives the raw file bytes and a fragment of the expected message. Contains() is
        // used because text after the fragment, such as position details, is not checked.
        QTest::newRow("not JSON") << QByteArray("{\"version\": 1,") << "JSON معتبر نيست (آکولاد «}» بسته نشده است)";
        QTest::newRow("array") << QByteArray("[1, 2]") << "بايد يک شيء JSON باشد";
        QTest::newRow("empty") << QByteArray() << "JSON معتبر نيست (مقدار نادرست است)";
        QTest::newRow("no colon") << QByteArray("{\"version\" 1}") << "JSON معتبر نيست («:» پس از نام نيامده است)";
        QTest::newRow("no comma") << QByteArray("{\"items\": [1 2]}")
                                  << "JSON معتبر نيست («,» ميان مقدارها نيامده است)";
        QTest::newRow("open string") << QByteArray("{\"version") << "JSON معتبر نيست (گيومه «\"» بسته نشده است)";
        QTest::newRow("open array") << QByteArray("{\"items\": [true}") << "JSON معتبر نيست (کروشه «]» بسته نشده است)";
        QTest::newRow("bad value") << QByteArray("{\"version\": tru}") << "JSON معتبر نيست (مقدار نادرست است)";
        QTest::newRow("bad number") << QByteArray("{\"version\": -}") << "JSON معتبر نيست (عدد نادرست است)";
        QTest::newRow("bad escape") << QByteArray("{\"version\": \"\\uZZZZ\"}") << "JSON معتبر نيست (نويسه «\\» نادرست";
        QTest::newRow("bad UTF-8") << QByteArray("{\"name\": \"\xff\xfe\"}")
                                   << "JSON معتبر نيست (متن UTF-8 معتبر نيست)";
        QTest::newRow("garbage after") << QByteArray("{} {}")
                                       << "JSON معتبر نيست (پس از پايان JSON چيزهاي اضافه آمده است)";
    }

    void unreadableManifest()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        writeFile(dir.filePath("manifest.json"), bytes);
        TestContent content;
        QString error;
        QVERIFY(!content.load(dir.path(), &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        // Only the temporary folder is quoted. The JSON parser's reasons must come out fully
        // translated.
        QVERIFY2(englishLeft(error, { dir.path() }).isEmpty(), qPrintable(error));

        // A folder that does not exist fails at opening manifest.json, and that message goes
        // through the same English check.
        QVERIFY(!content.load(dir.filePath("nowhere"), &error));
        QVERIFY2(error.contains("manifest.json: باز نمي شود (پرونده پيدا نشد"), qPrintable(error));
        QVERIFY2(englishLeft(error, { dir.path() }).isEmpty(), qPrintable(error));
    }

    void failedLoadKeepsPreviousContent()
    {
        TestContent content;
        QString error;
        // A good load must come first, so the failed load below has earlier content to keep.
        QVERIFY2(content.load(ShippedDir, &error), qPrintable(error));
        QVERIFY(!content.load(m_dir.filePath("nowhere"), &error));
        QCOMPARE(content.items().size(), 36);
        // contentDir() is compared in absolute form, which shows that load() stores the folder
        // resolved.
        QCOMPARE(content.contentDir(), QDir(ShippedDir).absolutePath());
        QCOMPARE(content.artPath("main_background"), QDir(ShippedDir).absoluteFilePath("art/main_background.png"));
    }

    // ---- the shipped set ----------------------------------------------------

    void shippedSetLoads()
    {
        TestContent content;
        QString error;
        QVERIFY2(content.load(ShippedDir, &error), qPrintable(error));
        QCOMPARE(content.answerBoxes().size(), 36);
        for (int age = 5; age <= 10; ++age)
            QCOMPARE(content.reliability(age).value_or(0), 0.90);
        QVERIFY(!content.reliability(11));
        const QImage form(content.answerFormPath());
        QVERIFY(form.width() >= 1860 && form.height() >= 2400);
        // 8925 x 11520 twips at 300 dots per inch at least.
        QVERIFY(form.dotsPerMeterX() >= 11811 && form.dotsPerMeterY() >= 11811);
        // The width scaled to a height of 11520 must come within 15 twips of 8925, so the page
        // keeps its proportions. For example, 1860 x 2400 gives 1860 * 11520 / 2400 = 8928, which
        // passes.
        QVERIFY(qAbs(form.width() * 11520.0 / form.height() - 8925) < 15);
    }

    void firstAndLastItemKeepTheirRectangles()
    {
        TestContent content;
        QString error;
        QVERIFY2(content.load(ShippedDir, &error), qPrintable(error));
        // Fixed twip rectangles of the shipped first and last items. Any edit to those options in
        // the shipped manifest fails here.
        const std::array<QRect, 6> first
            = { QRect(120, 3780, 2595, 975), QRect(3480, 3720, 2595, 975), QRect(6840, 3780, 2535, 975),
                  QRect(120, 5160, 2535, 975), QRect(3480, 5160, 2595, 975), QRect(6840, 5220, 2175, 975) };
        const std::array<QRect, 6> last
            = { QRect(1920, 3840, 1635, 975), QRect(4500, 3840, 1575, 915), QRect(7020, 3840, 1695, 915),
                  QRect(1920, 5100, 1635, 855), QRect(4440, 5100, 1635, 855), QRect(7020, 5100, 1695, 915) };
        QCOMPARE(content.items().first().options, first);
        QCOMPARE(content.items().last().options, last);
    }

    void answerKeyIsSpread()
    {
        TestContent content;
        QString error;
        QVERIFY2(content.load(ShippedDir, &error), qPrintable(error));
        const QVector<int> key = content.answerKey();
        QCOMPARE(key.size(), 36);
        // Each answer place must be correct at least once and at most 8 times across the 36 items.
        for (int place = 1; place <= 6; ++place) {
            const auto n = std::count(key.begin(), key.end(), place);
            QVERIFY2(n >= 1 && n <= 8, qPrintable(QString("place %1 is correct %2 times").arg(place).arg(n)));
        }
        // Checks each run of three items ending at index i. The message numbers items from 1, so
        // indices i - 2..i are reported as i - 1..i + 1.
        for (int i = 2; i < 36; ++i)
            QVERIFY2(!(key[i] == key[i - 1] && key[i] == key[i - 2]),
                qPrintable(QString("items %1 to %2 share place %3").arg(i - 1).arg(i + 1).arg(key[i])));
    }

    // Each option's drawing lies inside its click rectangle, and no two
    // options of an item look alike.
    void optionsDifferVisibly()
    {
        // Reads the raw manifest because the test needs "figures", the drawn area of each option,
        // which this test does not take from TestContent.
        const QJsonArray items = shippedManifest().value("items").toArray();
        QCOMPARE(items.size(), 36);
        for (const QJsonValue &v : items) {
            const QJsonObject item = v.toObject();
            const int n = item.value("number").toInt();
            const QImage image(QDir(ShippedDir).filePath(item.value("picture").toString()));
            QVERIFY(!image.isNull());
            const QJsonArray figures = item.value("figures").toArray();
            const QJsonArray options = item.value("options").toArray();
            QCOMPARE(figures.size(), 6);
            for (int a = 0; a < 6; ++a) {
                const QRect fa = pixels(figures[a]);
                // The drawn figure must lie wholly inside its option's click rectangle, both
                // measured in pixels.
                QVERIFY2(pixels(options[a]).contains(fa), qPrintable(QString("item %1 option %2").arg(n).arg(a + 1)));
                for (int b = a + 1; b < 6; ++b) {
                    const QRect fb = pixels(figures[b]);
                    QCOMPARE(fb.size(), fa.size());
                    const int differ = differingPixels(image, fa, fb);
                    // Each of the 15 pairs must differ in at least 1 % of the figure's area and in
                    // at least 30 pixels. For example, a 100 x 60 figure needs 60 differing
                    // pixels, and a 40 x 40 one needs 30.
                    QVERIFY2(differ >= fa.width() * fa.height() / 100 && differ >= 30,
                        qPrintable(QString("item %1: options %2 and %3 differ in %4 pixels only")
                                       .arg(n)
                                       .arg(a + 1)
                                       .arg(b + 1)
                                       .arg(differ)));
                }
            }
        }
    }

    // ---- pictures checked ahead of the first test ----------------------------

    void picturePathsFollowTheManifest()
    {
        TestContent content;
        QString error;
        QVERIFY2(content.load(ShippedDir, &error), qPrintable(error));
        QStringList expected;
        // The expected order is each item's picture, then its 2x picture if it has one, with the
        // answer form last.
        for (const TestItem &item : content.items()) {
            expected << item.picturePath;
            if (!item.picture2xPath.isEmpty())
                expected << item.picture2xPath;
        }
        expected << content.answerFormPath();
        QCOMPARE(TestContent::picturePaths(ShippedDir), expected);
        // A folder without a manifest gives no paths, not an error.
        QVERIFY(TestContent::picturePaths(m_dir.filePath("nowhere")).isEmpty());
    }

    // What the check ahead found whole, load() takes; a picture cut before or
    // after it is still named when the test starts.
    void checkAheadAgreesWithLoad_data()
    {
        QTest::addColumn<bool>("cutBefore");
        QTest::addColumn<bool>("cutAfter");
        QTest::newRow("whole set") << false << false;
        QTest::newRow("cut before the check") << true << false;
        QTest::newRow("cut after the check") << false << true;
    }

    void checkAheadAgreesWithLoad()
    {
        QFETCH(bool, cutBefore);
        QFETCH(bool, cutAfter);
        QTemporaryDir dir;
        writeContent(dir.path());
        const QString item = dir.filePath("item.png");
        // A fresh folder has not been checked yet.
        QVERIFY(!TestContent::picturesChecked(dir.path()));
        if (cutBefore)
            writeCutPicture(item, 633, 421, "PNG");
        for (const QString &path : TestContent::picturePaths(dir.path()))
            TestContent::checkPictureAhead(path);
        if (cutAfter)
            writeCutPicture(item, 633, 421, "PNG");
        const bool whole = !cutBefore && !cutAfter;
        // When the file is cut after its check, picturesChecked must report false. The check's
        // result is tied to the files as they were when checked.
        QCOMPARE(TestContent::picturesChecked(dir.path()), whole);

        TestContent content;
        QString error;
        // load() succeeds exactly when the ahead check would have passed. Otherwise the pictureCut
        // text must name the cut file.
        QCOMPARE(content.load(dir.path(), &error), whole);
        if (!whole)
            QVERIFY2(error.contains(CheckTexts::pictureCut.arg(item)), qPrintable(error));
    }

    // Checked beside the event loop and noted in it; nothing is noted once
    // the window that asked for them is gone.
    void checkAheadRunsBesideTheEventLoop()
    {
        QTemporaryDir dir, other;
        writeContent(dir.path());
        writeContent(other.path());
        // The callback is tied to window. The object gone is destroyed before its check can be
        // reported, so its callback must never run.
        auto window = std::make_unique<QObject>();
        auto gone = std::make_unique<QObject>();
        int done = 0, doneGone = 0;
        bool doneInEventLoop = false;
        TestContent::checkPicturesAhead(dir.path(), window.get(), [&] {
            ++done;
            doneInEventLoop = QThread::currentThread() == qApp->thread();
        });
        TestContent::checkPicturesAhead(other.path(), gone.get(), [&] { ++doneGone; });
        // Straight after the call nothing is noted, so the check must run off the calling thread
        // or later.
        QVERIFY(!TestContent::picturesChecked(dir.path()));
        gone.reset();
        // Results are noted at once here, but the callback still arrives through the event loop.
        // QTRY_COMPARE spins that loop until done reaches 1.
        TestContent::finishCheckAhead(); // as a test start does: what was found is noted at once
        QVERIFY(TestContent::picturesChecked(dir.path()));
        QTRY_COMPARE(done, 1);
        QVERIFY(doneInEventLoop);
        QVERIFY(TestContent::picturesChecked(dir.path()));
        // Gives the event loop time to deliver any stray callback for the destroyed owner before
        // it is ruled out.
        QTest::qWait(20);
        QCOMPARE(doneGone, 0);
        // Nothing is noted for a folder whose owner was gone, even after finishCheckAhead().
        QVERIFY(!TestContent::picturesChecked(other.path()));
    }

    void normsShapeAndOrder()
    {
        QFile f(QDir(ShippedDir).filePath("norms.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // trimmed() drops a final newline, so there is no empty last line. The file must hold a
        // header and 32 rows.
        const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
        QCOMPARE(lines.first(), QByteArray("Code,5,6,7,8,9,10,5p,6p,7p,8p,9p,10p"));
        QCOMPARE(lines.size(), 1 + 32);
        QVector<QVector<int>> rows;
        for (int i = 1; i < lines.size(); ++i) {
            // There are 13 cells: the raw score, six columns for ages 5..10, then six columns
            // headed 5p..10p.
            const QList<QByteArray> cells = lines[i].split(',');
            QCOMPARE(cells.size(), 13);
            QVector<int> row;
            for (const QByteArray &cell : cells) {
                bool ok = false;
                row.append(cell.toInt(&ok));
                QVERIFY2(ok, lines[i].constData());
            }
            // Row i has raw score 4 + i, so the rows run from 5 to 36 with none missing or
            // repeated.
            QCOMPARE(row[0], 4 + i); // raw scores 5..36 in order
            for (int age = 0; age < 6; ++age) {
                QVERIFY2(row[1 + age] >= 20 && row[1 + age] <= 160, lines[i].constData());
                QVERIFY2(row[7 + age] >= 1 && row[7 + age] <= 99, lines[i].constData());
                // For a given raw score, the value for an older age must not be higher than for
                // the age before it, in both groups of columns.
                if (age > 0) {
                    QVERIFY2(row[1 + age] <= row[age], lines[i].constData());
                    QVERIFY2(row[7 + age] <= row[6 + age], lines[i].constData());
                }
            }
            // Moving down the rows, every column must stay the same or rise as the raw score
            // grows.
            if (!rows.isEmpty()) {
                for (int c = 1; c < 13; ++c)
                    QVERIFY2(row[c] >= rows.last()[c], lines[i].constData());
            }
            rows.append(row);
        }
        // The model is centred: the mean raw score of an age gives IQ 100.
        QCOMPARE(rows[13 - 5][1], 100);
        // Row index j holds raw score j + 5, and column 1 + age index is the age. So this is raw
        // score 22 at age 8, and the line above is raw score 13 at age 5.
        QCOMPARE(rows[22 - 5][4], 100);
    }
};

// Creates a core application without a GUI. It supplies the qApp thread and the event loop that
// checkAheadRunsBesideTheEventLoop relies on.
QTEST_GUILESS_MAIN(TestContentTest)
#include "tst_content.moc"
