#include "Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

struct FontFile
{
    const char *path;
    const char *family;
};

constexpr FontFile Files[] = {
    { "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans" },
    { "/usr/share/fonts/truetype/farsiweb/nazli.ttf", "Nazli" },
    { "/usr/share/fonts/truetype/farsiweb/nazlib.ttf", "Nazli" },
    { "/usr/share/fonts/truetype/farsiweb/titr.ttf", "Titr" },
};

QFont make(const char *family, int pixelSize, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

namespace Fonts {

bool isolate(const QString &folder, QString *error)
{
    // Grey-scale anti-aliasing without hinting: the same on every machine.
    static const char Config[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <cachedir>%1</cachedir>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>false</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintnone</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcdnone</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";
    const QString path = QDir(folder).filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    const QByteArray text = QString::fromLatin1(Config)
                                .arg(QDir(folder).filePath(QStringLiteral("cache")).toHtmlEscaped())
                                .toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    file.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(path));
    return true;
}

bool load(QString *error)
{
    for (const FontFile &file : Files) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file.path));
        if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(QString::fromLatin1(file.family))) {
            *error = QStringLiteral("cannot load font %1 (%2)")
                         .arg(QString::fromLatin1(file.family), QString::fromLatin1(file.path));
            return false;
        }
    }
    for (const QFont &font : { digits(20), nazli(20), titr(20) }) {
        const QFontInfo info(font);
        // The same family may also be installed system-wide; Qt then adds the foundry.
        if (info.family() != font.family() && !info.family().startsWith(font.family() + QLatin1String(" ["))) {
            *error = QStringLiteral("font %1 resolves to %2").arg(font.family(), info.family());
            return false;
        }
    }
    return true;
}

QFont digits(int pixelSize)
{
    return make("DejaVu Sans", pixelSize, true);
}
QFont nazli(int pixelSize, bool bold)
{
    return make("Nazli", pixelSize, bold);
}
QFont titr(int pixelSize)
{
    return make("Titr", pixelSize, true);
}

} // namespace Fonts
