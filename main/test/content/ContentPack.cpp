/*
 * Keeps a content pack as a map from file name to bytes, plus the parsed manifest object, and
 * moves it between a folder and a zip archive. The manifest's own bytes sit in the map under
 * manifest.json, beside the files it names. takeManifest and setManifest keep the object and those
 * bytes in step. archiveBytes and fingerprint read the map back with the manifest first and the
 * rest in the map's name order.
 */
#include "test/content/ContentPack.h"

#include "test/content/CheckTexts.h"
#include "test/content/ContentFailure.h"
#include "test/content/ContentPackTexts.h"
#include "test/content/Zip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtEndian>

namespace {

const QString ManifestName = QStringLiteral("manifest.json");

// A write that fills the disk returns the bytes it got down, with no error;
// writing the rest is what tells why (and a short file is never committed).
bool writeAll(QSaveFile &file, const QByteArray &bytes)
{
    qint64 at = 0;
    while (at < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + at, bytes.size() - at);
        // A negative result is an error and zero means nothing went down. Stopping on both keeps
        // the loop from spinning on a full disk.
        if (n <= 0)
            return false;
        at += n;
    }
    return true;
}

} // namespace

bool ContentPack::takeManifest(const QByteArray &bytes, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = CheckTexts::inFile.arg(ManifestName,
                parse.error != QJsonParseError::NoError
                    ? CheckTexts::badJson.arg(parse.offset).arg(JsonFaultText(parse))
                    : CheckTexts::notObject);
        return false;
    }
    // The exact bytes read are kept, not a reformatted copy, so the archive and the fingerprint
    // see them as they came.
    m_manifest = doc.object();
    m_files.insert(ManifestName, bytes);
    return true;
}

bool ContentPack::loadFolder(const QString &dir, QString *error)
{
    // Only the file map is emptied here. The manifest object is replaced only when takeManifest
    // succeeds.
    m_files.clear();
    const QDir folder(dir);
    QFile manifest(folder.absoluteFilePath(ManifestName));
    if (!manifest.open(QIODevice::ReadOnly)) {
        if (error)
            *error = ContentFileFailure(manifest, true);
        return false;
    }
    if (!takeManifest(manifest.readAll(), error))
        return false;
    for (const QString &name : namedFiles()) {
        // A name climbing out of the folder is the manifest's fault; check() says so.
        if (name.contains(QLatin1String("..")) || QFileInfo(name).isAbsolute())
            continue;
        QFile f(folder.absoluteFilePath(name));
        // A named file that is absent or cannot be opened is left out without failing the load;
        // checkFields later reports it as not in the pack.
        if (f.open(QIODevice::ReadOnly))
            m_files.insert(name, f.readAll());
    }
    return true;
}

bool ContentPack::loadArchive(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = ContentFileFailure(f, true);
        return false;
    }
    QString why;
    // Zip and manifest faults come back as bare texts, and the archive's native path is put in
    // front of them here.
    if (!loadArchiveBytes(f.readAll(), &why)) {
        if (error)
            *error = CheckTexts::inFile.arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}

bool ContentPack::loadArchiveBytes(const QByteArray &bytes, QString *error)
{
    m_files.clear();
    m_manifest = {};
    QVector<Zip::Member> members;
    if (!Zip::read(bytes, &members, error))
        return false;
    QByteArray manifest;
    bool found = false;
    for (const Zip::Member &m : members) {
        if (m.name == ManifestName) {
            manifest = m.data;
            found = true;
        } else {
            m_files.insert(m.name, m.data);
        }
    }
    if (!found) {
        if (error)
            *error = ContentPackTexts::noManifest;
        return false;
    }
    return takeManifest(manifest, error);
}

QByteArray ContentPack::archiveBytes() const
{
    QVector<Zip::Member> members;
    // The manifest goes first. If the map lacks it, value() gives empty bytes and an empty member
    // is written.
    members.append({ ManifestName, m_files.value(ManifestName) });
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (it.key() != ManifestName)
            members.append({ it.key(), it.value() });
    }
    return Zip::write(members);
}

bool ContentPack::saveArchive(const QString &path, QString *error) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !writeAll(f, archiveBytes()) || !f.commit()) {
        if (error)
            *error = ContentFileFailure(f, false);
        return false;
    }
    return true;
}

bool ContentPack::extractTo(const QString &dir, QString *error) const
{
    const QDir root(dir);
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        // Keys may hold subfolders, so each file's folder is made before the file is written.
        const QString path = root.absoluteFilePath(it.key());
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = ContentPackTexts::folderNotMade.arg(QDir::toNativeSeparators(folder));
            return false;
        }
        QSaveFile f(path);
        // A failed write or commit stops at that file, and files already written stay in the
        // folder.
        if (!f.open(QIODevice::WriteOnly) || !writeAll(f, it.value()) || !f.commit()) {
            if (error)
                *error = ContentFileFailure(f, false);
            return false;
        }
    }
    return true;
}

QString ContentPack::fingerprint() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each entry adds its UTF-8 name, a zero byte, its size as eight big-endian bytes, then its
    // data. A 3-byte a.png adds a.png, 00, seven 00 bytes then 03, and the 3 bytes. The size keeps
    // entry boundaries from shifting between name and data.
    auto add = [&](const QString &name, const QByteArray &data) {
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        char size[8];
        qToBigEndian(quint64(data.size()), size);
        hash.addData(QByteArrayView(size, 8));
        hash.addData(data);
    };
    // The order matches archiveBytes, so the same map always gives the same hex digest.
    add(ManifestName, m_files.value(ManifestName));
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        if (it.key() != ManifestName)
            add(it.key(), it.value());
    }
    return QString::fromLatin1(hash.result().toHex());
}

void ContentPack::setManifest(const QJsonObject &manifest)
{
    m_manifest = manifest;
    // The stored bytes are the object re-serialized with indentation, so the fingerprint can
    // differ from a loaded pack's even when only the layout differs.
    m_files.insert(ManifestName, QJsonDocument(manifest).toJson(QJsonDocument::Indented));
}

QString ContentPack::name() const
{
    return m_manifest.value(QStringLiteral("name")).toString();
}
QString ContentPack::contentVersion() const
{
    return m_manifest.value(QStringLiteral("contentVersion")).toString();
}
QString ContentPack::created() const
{
    return m_manifest.value(QStringLiteral("created")).toString();
}

QStringList ContentPack::namedFiles() const
{
    QStringList names;
    // Empty strings are dropped; toString also gives an empty string for values that are not
    // strings. A repeated name keeps its first place.
    auto add = [&](const QJsonValue &v) {
        const QString s = v.toString();
        if (!s.isEmpty() && !names.contains(s))
            names.append(s);
    };
    // Names come in this order: each item's picture then picture2x, then answerForm, every value
    // of art, and norms last.
    const QJsonArray items = m_manifest.value(QStringLiteral("items")).toArray();
    for (const QJsonValue &item : items) {
        add(item.toObject().value(QStringLiteral("picture")));
        add(item.toObject().value(QStringLiteral("picture2x")));
    }
    add(m_manifest.value(QStringLiteral("answerForm")));
    const QJsonObject art = m_manifest.value(QStringLiteral("art")).toObject();
    for (auto it = art.begin(); it != art.end(); ++it)
        add(it.value());
    add(m_manifest.value(QStringLiteral("norms")));
    return names;
}
