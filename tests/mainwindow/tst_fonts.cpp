#include "ui/Fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

// Windows name a family and its substitutes without reading the font
// database; printouts ask the database which one is installed. Both must
// end on the same font.
class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsDrawWithTheResolvedFamily_data();
    void windowsDrawWithTheResolvedFamily();
};

void TestFonts::windowsDrawWithTheResolvedFamily_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::newRow("nazanin") << Fonts::nazanin(12, true) << QStringLiteral("B Nazanin");
    QTest::newRow("titr") << Fonts::titr(14) << QStringLiteral("B Titr");
    QTest::newRow("arial") << Fonts::arial(10, true) << QStringLiteral("Arial");
    QTest::newRow("calibri") << Fonts::calibri(11) << QStringLiteral("Calibri");
}

void TestFonts::windowsDrawWithTheResolvedFamily()
{
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QCOMPARE(QFontInfo(font).family(), Fonts::resolve(family));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
