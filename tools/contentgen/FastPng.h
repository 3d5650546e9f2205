#pragma once

#include <QByteArray>
#include <QImage>

/// PNG bytes for \a image with every row left unfiltered and the strongest
/// deflate. Drawn art (flat colours, few gradients) packs as small as with
/// filters or smaller, and decodes in about half the time, which the windows
/// pay at start. Opaque images are written as RGB, others as RGBA; the
/// resolution goes in a pHYs chunk as Qt writes it.
QByteArray fastPng(const QImage &image);
