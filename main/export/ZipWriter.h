#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

/// A zip archive written front to back onto any device: each member is
/// deflated as it is written, its checksum and sizes follow its data (and
/// stand in the central directory). No zip64: a member or archive of 4 GiB
/// or more is refused (tooLarge()).
class ZipWriter
{
public:
    /// \a level is zlib's compression level (1 fastest, 9 smallest).
    ZipWriter(QIODevice *device, int level);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    /// Starts the member \a name; the previous one must be ended.
    bool begin(const QByteArray &name);
    /// Appends to the member begun last.
    bool write(const char *data, qsizetype size);
    bool end();
    /// begin(), write() and end() for a member held whole.
    bool add(const QByteArray &name, const QByteArray &bytes);
    /// Writes the central directory; the archive is complete once it returns true.
    bool finish();

    /// Whether the last failure was the 4 GiB limit (else the device failed).
    bool tooLarge() const { return m_tooLarge; }

private:
    bool put(const char *data, qsizetype size);
    void putShared(QByteArray *b, const QByteArray &sizes) const;
    bool deflateInto(int flush);

    QIODevice *m_device;
    int m_level;
    bool m_tooLarge = false;
    struct Deflater;
    std::unique_ptr<Deflater> m_deflater;
    QByteArray m_out; ///< deflated bytes waiting for the device
    QByteArray m_directory; ///< central directory entries so far
    int m_members = 0;
    quint16 m_dosTime = 0, m_dosDate = 0;
    // The member being written.
    qint64 m_written = 0; ///< bytes of the archive so far
    qint64 m_headerAt = -1;
    quint32 m_crc = 0;
    quint64 m_size = 0, m_packed = 0;
    QByteArray m_name;
};
