/*
 * Chooses the text for a failed export write: the file's own failure when the device is a file,
 * else a general one.
 */
#include "export/ExportFailure.h"

#include "data/DataTexts.h"
#include "data/SqlFailure.h"

#include <QFileDevice>

QString DeviceFailureText(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    const QString said = file ? FileFailureText(*file) : QString();
    return said.isEmpty() ? DataTexts::ioError : said;
}
