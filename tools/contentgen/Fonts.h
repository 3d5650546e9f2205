#pragma once

#include <QFont>
#include <QString>

/// The fonts the pictures are drawn with, loaded from their files so that
/// every run draws with exactly the same glyphs.
namespace Fonts {
/// Points fontconfig at a configuration of our own, with no system fonts and
/// fixed rendering settings, so that the installed font packages and their
/// configuration cannot change a single pixel. Call before the application
/// object exists; the configuration lives in \a folder.
bool isolate(const QString &folder, QString *error);
/// Loads the fonts; false with a message naming the missing file or family.
bool load(QString *error);
QFont digits(int pixelSize);
QFont nazli(int pixelSize, bool bold = false);
QFont titr(int pixelSize);
} // namespace Fonts
