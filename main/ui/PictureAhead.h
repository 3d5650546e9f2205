#pragma once

#include <QImage>
#include <QString>

#include <future>

/// A picture file read and decoded on a worker thread, so that a window is
/// built while its pictures decode (a large PNG takes several milliseconds).
/// take() waits for the picture; a file that cannot be read gives a null
/// image, as QImage(path) would.
class PictureAhead
{
public:
    PictureAhead() = default;
    explicit PictureAhead(const QString &path);

    QImage take();

private:
    std::future<QImage> m_image;
};
