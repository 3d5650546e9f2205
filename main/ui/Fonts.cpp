#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace Fonts {

namespace {

const QHash<QString, QStringList> &substitutes()
{
    static const QHash<QString, QStringList> table = {
        { QStringLiteral("B Nazanin"), { QStringLiteral("Nazli"), QStringLiteral("DejaVu Sans") } },
        { QStringLiteral("B Titr"),
            { QStringLiteral("Titr"), QStringLiteral("Nazli"), QStringLiteral("DejaVu Sans") } },
        { QStringLiteral("Arial"), { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") } },
        { QStringLiteral("Calibri"),
            { QStringLiteral("Carlito"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans") } },
    };
    return table;
}

} // namespace

QString resolve(const QString &family)
{
    static QHash<QString, QString> cache;
    const auto hit = cache.constFind(family);
    if (hit != cache.constEnd())
        return *hit;
    const QStringList installed = QFontDatabase::families();
    QString chosen = family;
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        for (const QString &s : substitutes().value(family)) {
            if (installed.contains(s, Qt::CaseInsensitive)) {
                chosen = s;
                break;
            }
        }
    }
    cache.insert(family, chosen);
    return chosen;
}

QFont font(const QString &family, qreal pointSize, bool bold)
{
    // The family and its substitutes in order of preference: Qt takes the
    // first one installed when the font is first drawn, so a window is built
    // without reading the font database.
    QFont f;
    f.setFamilies(QStringList(family) + substitutes().value(family));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace Fonts
