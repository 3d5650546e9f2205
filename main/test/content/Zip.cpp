/*
 * Builds and parses ZIP archives entirely in memory, using zlib raw deflate for the member data.
 * write() deflates each member, falling back to storing it when that does not shrink it. It
 * appends a local header and the data, collects the matching central entries in a second buffer,
 * and ends with the central directory and the end record. read() finds the end record by scanning
 * backwards, then walks the central entries in order and checks each one. A member is added only
 * after its name, flags, size, local header and CRC pass, and the first failure stops with a text
 * from ContentPackTexts.
 */
#include "test/content/Zip.h"

#include "test/content/ContentPackTexts.h"

#include <QSet>
#include <QtEndian>

#include <zlib.h>

namespace {

namespace T = ContentPackTexts;

// Each local header, central entry and end record begins with one of these signatures; read()
// matches them to tell where each structure starts.
constexpr quint32 LocalSignature = 0x04034b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
// The only two compression methods write() produces and read() accepts.
constexpr quint16 Stored = 0;
constexpr quint16 Deflated = 8;
constexpr quint16 Utf8Flag = 0x0800;
// Cap on a member's declared uncompressed size (256 MiB, 268,435,456 bytes), checked in read()
// before any buffer is allocated for it.
constexpr qsizetype MaxMember = 256 * 1024 * 1024;

// ZIP fields are little-endian, so put16 and put32 convert before appending the raw bytes.
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// No bounds check is made here; read() keeps at + 2 (or at + 4 for get32) within the array before
// each call.
quint16 get16(const QByteArray &in, qsizetype at)
{
    return qFromLittleEndian<quint16>(in.constData() + at);
}
quint32 get32(const QByteArray &in, qsizetype at)
{
    return qFromLittleEndian<quint32>(in.constData() + at);
}

// Seeded with zlib's initial CRC value. write() and read() both use this, so the stored and
// recomputed checksums agree.
quint32 crcOf(const QByteArray &data)
{
    return quint32(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
}

// Negative window bits give a raw deflate stream without the zlib header and trailer, as ZIP
// expects. An empty result means failure, and write() then stores the data.
QByteArray deflateRaw(const QByteArray &in)
{
    z_stream s {};
    if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound is the worst-case output size, so a single deflate call with Z_FINISH always
    // has room to finish.
    QByteArray out(qsizetype(deflateBound(&s, uLong(in.size()))), Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    const int r = deflate(&s, Z_FINISH);
    // Trimmed to the bytes actually produced before the result is judged.
    out.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return r == Z_STREAM_END ? out : QByteArray();
}

// The output is sized to the declared uncompressed size. Success needs both the end of the stream
// and exactly that many bytes: a stream that ends after 90 of a declared 100 bytes returns false.
bool inflateRaw(const QByteArray &in, qsizetype size, QByteArray *out)
{
    z_stream s {};
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return false;
    out->resize(size);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out->data());
    s.avail_out = uInt(size);
    const int r = inflate(&s, Z_FINISH);
    const bool whole = r == Z_STREAM_END && qsizetype(s.total_out) == size;
    inflateEnd(&s);
    return whole;
}

// Rejects names that could reach outside the target folder: empty, absolute, with a backslash or
// colon, or with any empty, "." or ".." segment. So "a//b", "./x" and "../x" fail, while
// "img/1.png" passes.
bool safeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &p : parts) {
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
    }
    return true;
}

} // namespace

namespace Zip {

QByteArray write(const QVector<Member> &members)
{
    QByteArray out;
    QByteArray central;
    for (const Member &m : members) {
        const QByteArray name = m.name.toUtf8();
        // The CRC and the size in the headers are those of the uncompressed data; read() checks
        // both after unpacking.
        const quint32 crc = crcOf(m.data);
        QByteArray packed = deflateRaw(m.data);
        quint16 method = Deflated;
        // Example: a 10-byte member that deflates to 12 bytes is stored. Empty data is always
        // stored, since any packed size is >= 0.
        if (packed.isEmpty() || packed.size() >= m.data.size()) {
            packed = m.data;
            method = Stored;
        }
        // The local header's offset is taken before it is appended. The central entry records it
        // so that read() can find the data.
        const quint32 offset = quint32(out.size());
        // Fixed time stamp (1 Jan 1980): the same members give the same bytes.
        auto header = [&](QByteArray &to, bool centralEntry) {
            put32(to, centralEntry ? CentralSignature : LocalSignature);
            if (centralEntry)
                put16(to, 20);
            put16(to, 20);
            put16(to, Utf8Flag);
            put16(to, method);
            // The time field is zero.
            put16(to, 0);
            put16(to, 0x21);
            put32(to, crc);
            put32(to, quint32(packed.size()));
            put32(to, quint32(m.data.size()));
            put16(to, quint16(name.size()));
            // The extra field is always empty, so read() finds a member's data straight after its
            // name.
            put16(to, 0);
            if (centralEntry) {
                put16(to, 0);
                put16(to, 0);
                put16(to, 0);
                put32(to, 0);
                put32(to, offset);
            }
            to.append(name);
        };
        header(out, false);
        out.append(packed);
        header(central, true);
    }
    // The central directory starts where the last member's data ends.
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    // End record: disk numbers 0, entry count for this disk and in total (cast to 16 bits),
    // central directory size and offset, and an empty comment.
    put32(out, EndSignature);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(members.size()));
    put16(out, quint16(members.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

bool read(const QByteArray &archive, QVector<Member> *members, QString *error)
{
    // Sets *error only when the caller passed one. Members appended before a failure stay in
    // *members.
    auto fail = [&](const QString &what) {
        if (error)
            *error = what;
        return false;
    };
    // The end record is within the last 64 KiB + 22 bytes (its comment).
    qsizetype end = -1;
    // Scans back from the last place a 22-byte record can start, so the match nearest the end
    // wins. An archive shorter than 22 bytes skips the loop and fails as notZip.
    for (qsizetype at = archive.size() - 22; at >= 0 && at >= archive.size() - 22 - 65535; --at) {
        if (get32(archive, at) == EndSignature) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return fail(T::notZip);
    // The total entry count sits at offset 10 of the end record and the central directory offset
    // at offset 16.
    const int count = get16(archive, end + 10);
    qsizetype at = get32(archive, end + 16);
    members->clear();
    QSet<QString> seen;
    for (int i = 0; i < count; ++i) {
        // Every central entry needs its 46-byte fixed part inside the archive and the central
        // signature; the check is made before any field is read.
        if (at + 46 > archive.size() || get32(archive, at) != CentralSignature)
            return fail(T::entryDamaged.arg(i + 1));
        const quint16 flags = get16(archive, at + 8);
        const quint16 method = get16(archive, at + 10);
        const quint32 crc = get32(archive, at + 16);
        const qsizetype packedSize = get32(archive, at + 20);
        const qsizetype size = get32(archive, at + 24);
        const int nameLength = get16(archive, at + 28);
        const int extraLength = get16(archive, at + 30);
        const int commentLength = get16(archive, at + 32);
        const qsizetype local = get32(archive, at + 42);
        if (at + 46 + nameLength > archive.size())
            return fail(T::entryDamaged.arg(i + 1));
        const QString name = QString::fromUtf8(archive.mid(at + 46, nameLength));
        // Advances past the name, extra and comment before any continue, so the next entry is
        // found even when this one is skipped.
        at += 46 + nameLength + extraLength + commentLength;
        // Folder entries are skipped before the duplicate check, so they never enter seen.
        if (name.endsWith(QLatin1Char('/')))
            continue; // a folder entry carries nothing
        if (!safeName(name))
            return fail(T::nameOutside.arg(name));
        if (seen.contains(name))
            return fail(T::nameTwice.arg(name));
        seen.insert(name);
        // Bit 0 of the general-purpose flags marks an encrypted member, which cannot be read here.
        if (flags & 0x1)
            return fail(T::encrypted.arg(name));
        if (size > MaxMember)
            return fail(T::tooLarge.arg(name));
        // The data offset uses the local header's own name and extra lengths (offsets 26 and 28),
        // which can differ from the central entry's.
        if (local + 30 > archive.size() || get32(archive, local) != LocalSignature)
            return fail(T::headerDamaged.arg(name));
        const qsizetype dataAt = local + 30 + get16(archive, local + 26) + get16(archive, local + 28);
        if (dataAt + packedSize > archive.size())
            return fail(T::cutShort.arg(name));
        const QByteArray packed = archive.mid(dataAt, packedSize);
        QByteArray data;
        // A stored member is copied as is. Any method other than stored or deflate is refused as
        // not unpackable.
        if (method == Stored)
            data = packed;
        else if (method != Deflated || !inflateRaw(packed, size, &data))
            return fail(T::cannotUnpack.arg(name));
        // Checked for both methods, so a stored member whose length or CRC differs from its
        // central entry is refused too.
        if (data.size() != size || crcOf(data) != crc)
            return fail(T::crcMismatch.arg(name));
        members->append({ name, data });
    }
    return true;
}

} // namespace Zip
