#include "ui/PictureAhead.h"

#include <QImageReader>

PictureAhead::PictureAhead(const QString &path)
    : m_image(std::async(std::launch::async, [path] {
        // The format is named so that no image plugin is loaded to probe it.
        QImageReader reader(path, "PNG");
        return reader.read();
    }))
{
}

QImage PictureAhead::take()
{
    return m_image.valid() ? m_image.get() : QImage();
}
