#include "export/ZipWriter.h"

#include <QDateTime>
#include <QIODevice>

#include <zlib.h>

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kDirectoryEnd = 0x06054b50;
constexpr quint32 kDescriptor = 0x08074b50;
constexpr quint16 kVersion = 20; // deflate, no zip64
constexpr quint16 kSizesAfter = 0x0008; // crc and sizes follow the data
constexpr quint16 kDeflated = 8;
constexpr quint64 kLimit = 0xFFFFFFFFu; // beyond this a size needs zip64
constexpr qsizetype kOutChunk = 256 * 1024;

void put16(QByteArray *b, quint16 v)
{
    b->append(char(v & 0xff)).append(char(v >> 8));
}

void put32(QByteArray *b, quint32 v)
{
    put16(b, quint16(v & 0xffff));
    put16(b, quint16(v >> 16));
}

} // namespace

struct ZipWriter::Deflater
{
    z_stream stream {};
    bool open = false;
    ~Deflater()
    {
        if (open)
            deflateEnd(&stream);
    }
};

ZipWriter::ZipWriter(QIODevice *device, int level)
    : m_device(device)
    , m_level(level)
    , m_deflater(new Deflater)
{
    // The members carry the time of writing, in the local time zone as zip wants.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    m_dosDate = quint16(((std::max(d.year(), 1980) - 1980) << 9) | (d.month() << 5) | d.day());
    m_dosTime = quint16((t.hour() << 11) | (t.minute() << 5) | (t.second() / 2));
}

ZipWriter::~ZipWriter() = default;

// The fields a local header and a directory entry share, from "version
// needed" to the length of the extra field.
void ZipWriter::putShared(QByteArray *b, const QByteArray &sizes) const
{
    put16(b, kVersion);
    put16(b, kSizesAfter);
    put16(b, kDeflated);
    put16(b, m_dosTime);
    put16(b, m_dosDate);
    b->append(sizes);
    put16(b, quint16(m_name.size()));
    put16(b, 0); // extra
}

bool ZipWriter::put(const char *data, qsizetype size)
{
    m_written += size;
    return m_device->write(data, size) == size;
}

bool ZipWriter::begin(const QByteArray &name)
{
    m_headerAt = m_written;
    if (quint64(m_headerAt) > kLimit) {
        m_tooLarge = true;
        return false;
    }
    m_name = name;
    m_crc = crc32(0, nullptr, 0);
    m_size = m_packed = 0;
    QByteArray h;
    put32(&h, kLocalHeader);
    putShared(&h, QByteArray(12, '\0')); // crc and sizes: in the descriptor after the data
    h.append(name);
    z_stream &s = m_deflater->stream;
    if (m_deflater->open)
        deflateReset(&s);
    else if (deflateInit2(&s, m_level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    m_deflater->open = true;
    m_out.resize(kOutChunk);
    s.next_out = reinterpret_cast<Bytef *>(m_out.data());
    s.avail_out = uInt(m_out.size());
    return put(h.constData(), h.size());
}

// Runs the deflater over its pending input, handing every full chunk to the device.
bool ZipWriter::deflateInto(int flush)
{
    z_stream &s = m_deflater->stream;
    for (;;) {
        const int r = deflate(&s, flush);
        if (r == Z_STREAM_ERROR)
            return false;
        const bool full = s.avail_out == 0;
        if (full || (flush == Z_FINISH && r == Z_STREAM_END)) {
            const qsizetype n = m_out.size() - qsizetype(s.avail_out);
            m_packed += quint64(n);
            if (!put(m_out.constData(), n))
                return false;
            s.next_out = reinterpret_cast<Bytef *>(m_out.data());
            s.avail_out = uInt(m_out.size());
        }
        if (flush == Z_FINISH ? r == Z_STREAM_END : (!full && s.avail_in == 0))
            return true;
    }
}

bool ZipWriter::write(const char *data, qsizetype size)
{
    m_size += quint64(size);
    if (m_size > kLimit) {
        m_tooLarge = true;
        return false;
    }
    m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef *>(data), size_t(size));
    z_stream &s = m_deflater->stream;
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    s.avail_in = uInt(size);
    return deflateInto(Z_NO_FLUSH);
}

bool ZipWriter::end()
{
    if (!deflateInto(Z_FINISH))
        return false;
    if (m_packed > kLimit) {
        m_tooLarge = true;
        return false;
    }
    QByteArray sizes;
    put32(&sizes, m_crc);
    put32(&sizes, quint32(m_packed));
    put32(&sizes, quint32(m_size));
    QByteArray descriptor;
    put32(&descriptor, kDescriptor);
    descriptor.append(sizes);
    if (!put(descriptor.constData(), descriptor.size()))
        return false;

    put32(&m_directory, kDirectoryEntry);
    put16(&m_directory, kVersion); // made by
    putShared(&m_directory, sizes);
    put16(&m_directory, 0); // comment
    put16(&m_directory, 0); // disk
    put16(&m_directory, 0); // internal attributes
    put32(&m_directory, 0); // external attributes
    put32(&m_directory, quint32(m_headerAt));
    m_directory.append(m_name);
    ++m_members;
    return true;
}

bool ZipWriter::add(const QByteArray &name, const QByteArray &bytes)
{
    return begin(name) && write(bytes.constData(), bytes.size()) && end();
}

bool ZipWriter::finish()
{
    const qint64 at = m_written;
    if (quint64(at) + quint64(m_directory.size()) > kLimit) {
        m_tooLarge = true;
        return false;
    }
    QByteArray tail;
    put32(&tail, kDirectoryEnd);
    put16(&tail, 0);
    put16(&tail, 0);
    put16(&tail, quint16(m_members));
    put16(&tail, quint16(m_members));
    put32(&tail, quint32(m_directory.size()));
    put32(&tail, quint32(at));
    put16(&tail, 0);
    return put(m_directory.constData(), m_directory.size()) && put(tail.constData(), tail.size());
}
