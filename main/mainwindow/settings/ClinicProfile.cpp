/*
 * Loads the clinic logo and stores it as PNG, keeping its longest side at most kLogoLongestSide,
 * and gives the summary and caption texts for the settings panel. readPicture scales while
 * decoding where it can and then passes the result through scaledLogo. writeLogo encodes into
 * memory first, then replaces the file in one step.
 */
#include "mainwindow/settings/ClinicProfile.h"

#include "common/DurableFile.h"
#include "data/DataTexts.h"
#include "data/SqlFailure.h"
#include "mainwindow/settings/SettingsPanelTexts.h"
#include "ui/ClinicValues.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace ClinicProfile {

QString BuildClinicSummary(const QStringList &contactLines)
{
    return ClinicSummary(contactLines);
}

QImage readPicture(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The header size is known before decoding, so a large picture is decoded already scaled; when
    // it is invalid, scaledLogo does the scaling after the read.
    if (size.isValid() && qMax(size.width(), size.height()) > kLogoLongestSide)
        reader.setScaledSize(size.scaled(kLogoLongestSide, kLogoLongestSide, Qt::KeepAspectRatio));
    return scaledLogo(reader.read());
}

QImage scaledLogo(const QImage &picture)
{
    // A null picture is 0 by 0, so it comes back unchanged.
    if (qMax(picture.width(), picture.height()) <= kLogoLongestSide)
        return picture;
    return picture.scaled(kLogoLongestSide, kLogoLongestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool writeLogo(const QImage &picture, const QString &path, QString *error)
{
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("No picture");
        return false;
    }
    // Encoded first: the image writer would report a full disk as its own
    // English "device error", and its buffered writes lose the reason.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // For PNG the quality picks the zlib level: a fast one, still lossless.
    writer.setQuality(80);
    if (!writer.write(picture)) {
        if (error)
            *error = DataTexts::ioError;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces path only on commit; cancelWriting drops
    // that temporary, so a failed write leaves the old logo in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !DurableFile::writeAll(file, png.constData(), png.size())) {
        if (error)
            *error = FileFailureText(file);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = FileFailureText(file);
        return false;
    }
    return true;
}

QString showLogoCaption(bool shown)
{
    return shown ? SettingsPanelTexts::logoShown : SettingsPanelTexts::logoHidden;
}

} // namespace ClinicProfile
