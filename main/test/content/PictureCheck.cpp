/*
 * Decides whether an image held in memory is readable and complete. `check` decodes it with
 * `QImageReader` and reads the header size first, so a picture whose body fails still reports a
 * size. A decoded PNG or JPEG must then also pass a byte-level end check chosen by the file name's
 * suffix.
 */
#include "test/content/PictureCheck.h"

#include "test/content/CheckTexts.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

namespace {

// Lower-cased, so "PNG" and "png" are treated alike.
QString suffixOf(const QString &name)
{
    return QFileInfo(name).suffix().toLower();
}

// PNG chunks run to IEND with matching lengths; a JPEG ends with its
// end-of-image marker.
bool structurallyWhole(const QByteArray &data, const QString &suffix)
{
    if (suffix == QLatin1String("png")) {
        if (!data.startsWith("\x89PNG\r\n\x1a\n"))
            return false;
        // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so it takes 12
        // + length bytes. E.g. IHDR with length 13 moves `at` from 8 to 33.
        qsizetype at = 8;
        while (at + 12 <= data.size()) {
            const quint32 length = qFromBigEndian<quint32>(data.constData() + at);
            const QByteArray type = data.mid(at + 4, 4);
            at += 12 + qsizetype(length);
            if (at > data.size())
                return false;
            if (type == "IEND")
                return true;
        }
        // Running out of bytes before IEND means the file was cut.
        return false;
    }
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return data.startsWith("\xff\xd8") && data.endsWith("\xff\xd9");
    // Other formats are judged by the decode alone.
    return true;
}

// The reader's complaint is English; say what it means.
QString readerFault(const QImageReader &reader, const QByteArray &data)
{
    if (data.isEmpty())
        return CheckTexts::pictureNoData;
    return reader.error() == QImageReader::UnsupportedFormatError ? CheckTexts::pictureFormat : CheckTexts::pictureData;
}

} // namespace

namespace PictureCheck {

Outcome check(const QByteArray &data, const QString &name, QSize *size, QString *why)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // Taken before `read()`, from the header only.
    const QSize header = reader.size();
    const QImage image = reader.read();
    if (size)
        *size = image.isNull() ? header : image.size();
    // Unreadable only when even the header gives no size; a valid header with a failed decode
    // counts as Cut.
    if (image.isNull() && !header.isValid()) {
        if (why)
            *why = readerFault(reader, data);
        return Outcome::Unreadable;
    }
    return image.isNull() || !structurallyWhole(data, suffixOf(name)) ? Outcome::Cut : Outcome::Whole;
}

} // namespace PictureCheck
