/*
 * Loads one content folder's manifest.json and checks all of it before keeping any of it. The
 * checks cover the version, 36 items (number, key, six option rectangles, pictures), the answer
 * form, optional answer boxes and optional per-age reliability. `Checker` keeps the first fault as
 * one placed message and owns a process-wide cache of pictures found whole, keyed by absolute path
 * and trusted while size and modification time stay the same. `checkPicturesAhead` fills that
 * cache from pool threads through queued calls on the application thread. `load` first calls
 * `finishCheckAhead` to wait for those calls and deliver them, so it reuses their results.
 * `optionsFault` runs the same option rules for callers outside `load`.
 */
#include "test/content/TestContent.h"

#include "test/content/CheckTexts.h"
#include "test/content/ContentFailure.h"
#include "test/content/OptionRules.h"
#include "test/content/PictureCheck.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

using namespace OptionRules;

// "<file>: <item>: <option>: <fault>", the parts that are given.
QString place(QStringList parts)
{
    // Empty parts are dropped, e.g. {file, "", fault} gives "file: fault".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(": "));
}

// Collects the first fault with its place, so every message has one form:
// "<file>: سوال 7: گزينه 2: ...".
class Checker
{
public:
    explicit Checker(QString file)
        : m_file(std::move(file))
    {
    }

    // Later faults do not overwrite the first, so nested checks may call `fail` freely and only
    // the earliest message survives.
    bool fail(const QString &where, const QString &what)
    {
        if (m_error.isEmpty()) {
            m_error = place({ m_file, where, what });
        }
        return false;
    }
    QString error() const { return m_error; }

    bool integer(const QJsonValue &v, const QString &where, int *out)
    {
        // Accepts JSON numbers only, whole and within ±1e9 so they fit an int: 3 and 3.0 pass, 3.5
        // and the string "3" do not.
        const double d = v.toDouble();
        if (!v.isDouble() || std::abs(d) > 1e9 || std::floor(d) != d)
            return fail(where, CheckTexts::wholeNumber);
        *out = v.toInt();
        return true;
    }

    bool rect(const QJsonValue &v, const QString &where, QRect *out)
    {
        // [x, y, width, height]: x and y must be 0 or more, width and height above 0, e.g. [10,
        // 20, 0, 5] fails on its width.
        const QJsonArray a = v.toArray();
        if (!v.isArray() || a.size() != 4)
            return fail(where, CheckTexts::rectangle);
        int n[4];
        for (int i = 0; i < 4; ++i) {
            if (!integer(a.at(i), where, &n[i]))
                return false;
        }
        if (n[0] < 0 || n[1] < 0 || n[2] <= 0 || n[3] <= 0)
            return fail(where, CheckTexts::rectangleValues);
        *out = QRect(n[0], n[1], n[2], n[3]);
        return true;
    }

    /// Notes a picture found whole elsewhere (the check ahead), as of the
    /// size and time it had before it was read.
    static void rememberWhole(const QString &path, qint64 bytes, const QDateTime &modified, QSize size)
    {
        verifiedPictures().insert(path, { bytes, modified, size });
    }

    /// Whether the picture was found whole before and is unchanged since.
    static bool knownWhole(const QFileInfo &info, QSize *size)
    {
        const QHash<QString, Verified> &verified = verifiedPictures();
        const auto known = verified.constFind(info.absoluteFilePath());
        // A cached result counts only while the file's size and modification time equal what was
        // noted; otherwise the picture is decoded again.
        if (known == verified.constEnd() || known->bytes != info.size() || known->modified != info.lastModified())
            return false;
        *size = known->size;
        return true;
    }

    // A picture that decodes to its last row, optionally of an exact size.
    bool picture(const QString &path, const QString &where, const QSize &size)
    {
        const QFileInfo info(path);
        if (!info.exists())
            return fail(where, CheckTexts::pictureMissing.arg(path));
        QSize actual;
        if (!wholePicture(info, where, &actual))
            return false;
        // An invalid `size` (as for the answer form) accepts any size.
        if (size.isValid() && actual != size)
            return fail(where,
                CheckTexts::pictureSize.arg(path)
                    .arg(actual.width())
                    .arg(actual.height())
                    .arg(size.width())
                    .arg(size.height()));
        return true;
    }

private:
    // Decoding all pictures takes a good part of a second; a file once found
    // whole is taken as whole while its size and time stay the same.
    struct Verified
    {
        qint64 bytes = 0;
        QDateTime modified;
        QSize size;
    };
    static QHash<QString, Verified> &verifiedPictures()
    {
        // One function-local cache shared by every `Checker` and every `load` for the life of the
        // process.
        static QHash<QString, Verified> verified;
        return verified;
    }

    bool wholePicture(const QFileInfo &info, const QString &where, QSize *size)
    {
        QHash<QString, Verified> &verified = verifiedPictures();
        const QString path = info.absoluteFilePath();
        if (knownWhole(info, size))
            return true;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(where, ContentFileFailure(file, true));
        QString why;
        switch (PictureCheck::check(file.readAll(), path, size, &why)) {
        case PictureCheck::Outcome::Unreadable:
            return fail(where, CheckTexts::pictureUnreadable.arg(info.filePath(), why));
        case PictureCheck::Outcome::Cut:
            return fail(where, CheckTexts::pictureCut.arg(info.filePath()));
        case PictureCheck::Outcome::Whole:
            break;
        }
        // Only whole pictures are cached; a fault is found again on the next load.
        verified.insert(path, { info.size(), info.lastModified(), *size });
        return true;
    }

    QString m_file;
    QString m_error;
};

// Both bounds are inclusive.
bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Options 1–3 form the upper row and 4–6 the lower, each row with its own top range. Each
// rectangle is stored as soon as it passes, because later ones are compared with the earlier
// entries of `options`.
bool checkOptions(Checker &c, const QJsonValue &value, const QString &item, std::array<QRect, 6> *options)
{
    const QJsonArray list = value.toArray();
    if (!value.isArray() || list.size() != 6)
        return c.fail(item + QStringLiteral(": options"), CheckTexts::sixOptions);
    for (int k = 0; k < 6; ++k) {
        const QString where = place({ item, CheckTexts::option.arg(k + 1) });
        QRect r;
        if (!c.rect(list.at(k), where, &r))
            return false;
        const bool upper = k < 3;
        const int topMin = upper ? UpperTopMin : LowerTopMin;
        const int topMax = upper ? UpperTopMax : LowerTopMax;
        if (!within(r.top(), topMin, topMax))
            return c.fail(where, CheckTexts::topRange.arg(r.top()).arg(topMin).arg(topMax));
        if (!within(r.width(), WidthMin, WidthMax))
            return c.fail(where, CheckTexts::widthRange.arg(r.width()).arg(WidthMin).arg(WidthMax));
        if (!within(r.height(), HeightMin, HeightMax))
            return c.fail(where, CheckTexts::heightRange.arg(r.height()).arg(HeightMin).arg(HeightMax));
        // The right edge is left + width, e.g. left 500 and width 120 give 620.
        if (r.left() + r.width() > RightMax)
            return c.fail(where, CheckTexts::rightEdge.arg(r.left() + r.width()).arg(RightMax));
        if (r.top() + r.height() > BottomMax)
            return c.fail(where, CheckTexts::bottomEdge.arg(r.top() + r.height()).arg(BottomMax));
        // Options run left to right in their row, and a click lands on one option only.
        if (k % 3 != 0 && r.left() <= (*options)[k - 1].left())
            return c.fail(where, CheckTexts::order.arg(k));
        // Before this, options 2, 3, 5 and 6 must start right of the one before; option 4 opens
        // the lower row and is not compared. Here each option is tested against every earlier one
        // in both rows, and the message names the earlier one by its 1-based number.
        for (int j = 0; j < k; ++j) {
            if (r.intersects((*options)[j]))
                return c.fail(where, CheckTexts::overlaps.arg(j + 1));
        }
        (*options)[k] = r;
    }
    return true;
}

// Until the item's number is known, messages name the entry by its place in the array; after that,
// by the item number.
bool checkItem(Checker &c, const QDir &dir, const QJsonValue &value, int index, QVector<TestItem> *items)
{
    const QString entry = CheckTexts::itemEntry.arg(index + 1);
    if (!value.isObject())
        return c.fail(entry, CheckTexts::notObject);
    const QJsonObject o = value.toObject();
    TestItem item;
    if (!c.integer(o.value("number"), entry + QStringLiteral(": number"), &item.number))
        return false;
    // The item is stored at index number − 1, so the array's order need not follow the numbers.
    if (!within(item.number, 1, TestContent::ItemCount))
        return c.fail(entry, CheckTexts::numberRange.arg(item.number));
    // A slot whose number is not zero was filled by an earlier entry, so the number appears twice.
    if ((*items)[item.number - 1].number != 0)
        return c.fail(entry, CheckTexts::numberTwice.arg(item.number));

    const QString where = CheckTexts::item.arg(item.number);
    if (!c.integer(o.value("key"), where + QStringLiteral(": key"), &item.key))
        return false;
    if (!within(item.key, 1, 6))
        return c.fail(where, CheckTexts::keyRange.arg(item.key));
    if (!checkOptions(c, o.value("options"), where, &item.options))
        return false;

    const QString picture = o.value("picture").toString();
    if (picture.isEmpty())
        return c.fail(where, CheckTexts::noPicture);
    item.picturePath = dir.absoluteFilePath(picture);
    // The 1x picture must be exactly 633×421 pixels; a picture2x, when given, exactly 1266×842.
    if (!c.picture(item.picturePath, where + QStringLiteral(": picture"),
            QSize(TestContent::PictureWidth, TestContent::PictureHeight)))
        return false;
    // picture2x is optional, but when its key is present it must name a file.
    if (o.contains("picture2x")) {
        const QString picture2x = o.value("picture2x").toString();
        if (picture2x.isEmpty())
            return c.fail(where, CheckTexts::noPicture2x);
        item.picture2xPath = dir.absoluteFilePath(picture2x);
        if (!c.picture(item.picture2xPath, where + QStringLiteral(": picture2x"),
                QSize(2 * TestContent::PictureWidth, 2 * TestContent::PictureHeight)))
            return false;
    }
    (*items)[item.number - 1] = item;
    return true;
}

} // namespace

// Everything is built in locals and only copied into the members at the end, so a failed load
// leaves the previous content in place.
bool TestContent::load(const QString &contentDir, QString *error)
{
    // A check ahead still running has most pictures done: its results are
    // taken rather than the pictures decoded a second time beside it.
    finishCheckAhead();
    const QDir dir(contentDir);
    const QString path = dir.absoluteFilePath(QStringLiteral("manifest.json"));
    Checker c(path);
    // Copies the one stored message out; it always names manifest.json first.
    auto failed = [&] {
        if (error)
            *error = c.error();
        return false;
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        c.fail(QString(), CheckTexts::cannotOpen.arg(ContentFileFailure(file, true)));
        return failed();
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        c.fail(QString(), CheckTexts::badJson.arg(parse.offset).arg(JsonFaultText(parse)));
        return failed();
    }
    if (!doc.isObject()) {
        c.fail(QString(), CheckTexts::notObject);
        return failed();
    }
    const QJsonObject root = doc.object();
    int version = 0;
    if (!c.integer(root.value("version"), QStringLiteral("version"), &version))
        return failed();
    // Only version 1 is accepted.
    if (version != 1) {
        c.fail(QStringLiteral("version"), CheckTexts::versionUnsupported.arg(version));
        return failed();
    }

    const QJsonArray list = root.value("items").toArray();
    // A missing or non-array "items" gives a size of 0 in the message.
    if (!root.value("items").isArray() || list.size() != ItemCount) {
        c.fail(QStringLiteral("items"), CheckTexts::itemCount.arg(list.size()));
        return failed();
    }
    QVector<TestItem> items(ItemCount);
    // Stops at the first bad item. 36 entries with numbers in 1..36 and no repeats fill every slot
    // exactly once.
    for (int i = 0; i < ItemCount; ++i) {
        if (!checkItem(c, dir, list.at(i), i, &items))
            return failed();
    }

    const QString form = root.value("answerForm").toString();
    if (form.isEmpty()) {
        c.fail(QStringLiteral("answerForm"), CheckTexts::missing);
        return failed();
    }
    const QString formPath = dir.absoluteFilePath(form);
    if (!c.picture(formPath, QStringLiteral("answerForm"), QSize()))
        return failed();

    QVector<QRect> boxes;
    // Optional; when present there must be exactly 36 boxes, and each needs only to be a valid
    // rectangle.
    if (root.contains("answerBoxes")) {
        const QJsonArray a = root.value("answerBoxes").toArray();
        if (a.size() != ItemCount) {
            c.fail(QStringLiteral("answerBoxes"), CheckTexts::boxCount);
            return failed();
        }
        for (int i = 0; i < ItemCount; ++i) {
            QRect r;
            if (!c.rect(a.at(i), QStringLiteral("answerBoxes[%1]").arg(i + 1), &r))
                return failed();
            boxes.append(r);
        }
    }

    // Reliability of the test per age in whole years, optional: without it no
    // confidence interval is given.
    QMap<int, double> reliability;
    if (root.contains("reliability")) {
        const QJsonValue v = root.value("reliability");
        if (!v.isObject()) {
            c.fail(QStringLiteral("reliability"), CheckTexts::reliabilityMap);
            return failed();
        }
        const QJsonObject ages = v.toObject();
        for (auto it = ages.begin(); it != ages.end(); ++it) {
            bool ok = false;
            const int age = it.key().toInt(&ok);
            // A non-number turns into −1, which the range check below rejects.
            const double r = it.value().toDouble(-1);
            const QString where = QStringLiteral("reliability: %1").arg(it.key());
            if (!ok || age < 0) {
                c.fail(where, CheckTexts::reliabilityAge);
                return failed();
            }
            // Strictly between 0 and 1: 0.85 passes, 0 and 1 fail.
            if (!it.value().isDouble() || !(r > 0 && r < 1)) {
                c.fail(where, CheckTexts::reliabilityValue);
                return failed();
            }
            // Keys such as "7" and "07" give the same age; the one iterated last is kept.
            reliability.insert(age, r);
        }
    }

    // The only place the members change.
    m_dir = dir.absolutePath();
    m_reliability = reliability;
    m_items = items;
    m_answerForm = formPath;
    m_answerBoxes = boxes;
    return true;
}

// Does no checking: an unreadable or broken manifest gives an empty object and so an empty list.
// The order is each item's picture and picture2x, then the answer form.
QStringList TestContent::picturePaths(const QString &contentDir)
{
    const QDir dir(contentDir);
    QFile file(dir.absoluteFilePath(QStringLiteral("manifest.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QStringList paths;
    auto add = [&](const QJsonValue &name) {
        if (!name.toString().isEmpty())
            paths << dir.absoluteFilePath(name.toString());
    };
    for (const QJsonValue &item : root.value("items").toArray()) {
        add(item.toObject().value("picture"));
        add(item.toObject().value("picture2x"));
    }
    add(root.value("answerForm"));
    return paths;
}

// The message is thrown away; only a whole result lands in the shared cache.
void TestContent::checkPictureAhead(const QString &path)
{
    Checker c { path };
    c.picture(path, QString(), QSize());
}

// An empty list counts as not checked, so a folder without a readable manifest never reports true.
bool TestContent::picturesChecked(const QString &contentDir)
{
    const QStringList paths = picturePaths(contentDir);
    QSize size;
    return !paths.isEmpty() && std::all_of(paths.begin(), paths.end(), [&](const QString &p) {
        return Checker::knownWhole(QFileInfo(p), &size);
    });
}

namespace {

// The one pool used by `checkPicturesAhead`, its quit handler and `finishCheckAhead`.
QThreadPool &aheadPool()
{
    // Its end waits for a check still running.
    static QThreadPool pool;
    return pool;
}

} // namespace

void TestContent::finishCheckAhead()
{
    // Blocks until every worker has returned. On the application thread, the queued
    // `rememberWhole` calls are then run at once, so `load` sees them; elsewhere they wait for the
    // event loop.
    aheadPool().waitForDone();
    // What it found is noted by calls queued to the application object.
    if (qApp && QThread::currentThread() == qApp->thread())
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
}

void TestContent::checkPicturesAhead(const QString &contentDir, QObject *context, std::function<void()> done)
{
    // Decoded on worker threads, so the window stays free for the user. What
    // was found whole is noted in the event loop, and only while the context
    // lives; a context that goes stops the workers at their next picture.
    const QStringList paths = picturePaths(contentDir);
    // Shared by all workers and by both connections below; any of them may set it.
    auto stop = std::make_shared<std::atomic_bool>(false);
    QObject::connect(context, &QObject::destroyed, [stop] { *stop = true; });
    // The program ending stops them too, and waits for the picture in hand:
    // nothing is noted to an application that is gone.
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, context, [stop] {
            *stop = true;
            aheadPool().waitForDone();
        });
    // Turns null once `context` is destroyed; the queued calls check it on the application thread
    // before touching the cache or calling `done`.
    const QPointer<QObject> guard(context);
    // The pictures are dealt out to as many workers as the pool runs
    // threads, so a test started soon after the window shows finds them done.
    const int workers = std::max(1, std::min(aheadPool().maxThreadCount(), int(paths.size())));
    auto left = std::make_shared<std::atomic_int>(workers);
    for (int worker = 0; worker < workers; ++worker) {
        QStringList share;
        // Dealt round-robin: with 8 workers, worker 2 takes pictures 2, 10, 18, and so on.
        for (int i = worker; i < paths.size(); i += workers)
            share << paths[i];
        aheadPool().start([share, stop, guard, done, left] {
            for (const QString &path : share) {
                if (*stop)
                    return;
                const QFileInfo info(path); // as it was before it was read
                QFile file(path);
                QSize size;
                if (!file.open(QIODevice::ReadOnly)
                    || PictureCheck::check(file.readAll(), path, &size) != PictureCheck::Outcome::Whole)
                    continue; // load() names the fault
                // Size and time go with the decode result, so `knownWhole` later notices a file
                // changed since.
                const qint64 bytes = info.size();
                const QDateTime modified = info.lastModified();
                // Checked again after the decode, so nothing is posted once a stop has been asked
                // for.
                if (*stop)
                    return;
                // The cache is written only on the application thread, by a queued call.
                QMetaObject::invokeMethod(
                    qApp,
                    [guard, path, bytes, modified, size] {
                        if (guard)
                            Checker::rememberWhole(path, bytes, modified, size);
                    },
                    Qt::QueuedConnection);
            }
            // The worker that brings the count to zero posts `done`, once. A worker that returned
            // early on a stop never counts down, so `done` is not posted after a stop.
            if (--*left > 0 || *stop)
                return;
            QMetaObject::invokeMethod(
                qApp,
                [guard, done] {
                    if (guard && done)
                        done();
                },
                Qt::QueuedConnection);
        });
    }
}

// The rectangles go through the loader's own checks as JSON arrays. With no file or item name, the
// message begins with the option's place.
QString TestContent::optionsFault(const std::array<QRect, 6> &options)
{
    QJsonArray list;
    for (const QRect &r : options)
        list.append(QJsonArray { r.x(), r.y(), r.width(), r.height() });
    Checker c { QString() };
    std::array<QRect, 6> checked;
    if (checkOptions(c, list, QString(), &checked))
        return QString();
    return c.error();
}

const QVector<TestItem> &TestContent::items() const
{
    return m_items;
}

// In item order; empty before a successful load.
QVector<int> TestContent::answerKey() const
{
    QVector<int> key;
    key.reserve(m_items.size());
    for (const TestItem &item : m_items)
        key.append(item.key);
    return key;
}

QString TestContent::answerFormPath() const
{
    return m_answerForm;
}

QVector<QRect> TestContent::answerBoxes() const
{
    return m_answerBoxes;
}

// Only builds the path; the file's existence is not checked.
QString TestContent::artPath(const QString &name) const
{
    return QDir(m_dir).absoluteFilePath(QStringLiteral("art/%1.png").arg(name));
}

// Only ages listed in the manifest have a value; there is no interpolation between ages.
std::optional<double> TestContent::reliability(int age) const
{
    const auto it = m_reliability.constFind(age);
    if (it == m_reliability.constEnd())
        return std::nullopt;
    return *it;
}

// The absolute path of the last folder loaded; empty before any successful load.
QString TestContent::contentDir() const
{
    return m_dir;
}
