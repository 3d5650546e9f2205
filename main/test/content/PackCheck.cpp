/*
 * Checks a content pack before it is saved or installed, and gathers errors and warnings instead
 * of stopping at the first. check runs four passes in order. First come the manifest's fields and
 * named files, then the real loader on a temporary copy, then a full decode of each picture. Last
 * come the norms, when the pack holds the file that norms names. checkNorms bounds each cell,
 * requires raw scores 5 to 36, and compares cells across raw scores, ages and the normal curve.
 */
#include "test/content/PackCheck.h"

#include "data/Schema.h"
#include "test/content/CheckTexts.h"
#include "test/content/ContentPackTexts.h"
#include "test/content/PictureCheck.h"
#include "test/content/TestContent.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// raw and column stay 0 for faults that are not tied to a norms cell.
PackFault error(const QString &text, int raw = 0, int column = 0)
{
    return { PackFault::Severity::Error, text, raw, column };
}

PackFault warning(const QString &text, int raw = 0, int column = 0)
{
    return { PackFault::Severity::Warning, text, raw, column };
}

// Decides by file suffix alone, in any letter case.
bool isPicture(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

void checkPictures(const ContentPack &pack, QVector<PackFault> *faults)
{
    const QMap<QString, QByteArray> files = pack.files();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!isPicture(it.key()))
            continue;
        const QString fault = CheckTexts::pictureCut.arg(it.key());
        // The loader may have named this picture already.
        const bool named
            = std::any_of(faults->cbegin(), faults->cend(), [&](const PackFault &f) { return f.text.contains(fault); });
        // The decode runs only when no earlier fault holds this picture's text. Any outcome other
        // than Whole counts as cut.
        if (!named && PictureCheck::check(it.value(), it.key()) != PictureCheck::Outcome::Whole)
            faults->append(error(fault));
    }
}

void checkFields(const ContentPack &pack, PackCheck::Fields fields, QVector<PackFault> *faults)
{
    const QJsonObject m = pack.manifest();
    for (const char *field : { "name", "contentVersion", "created", "norms" }) {
        // With Fields::Optional only norms is still required. A field that is absent, not a
        // string, or only spaces counts as missing.
        const bool needed = fields == PackCheck::Fields::Required || qstrcmp(field, "norms") == 0;
        if (needed && m.value(QLatin1String(field)).toString().trimmed().isEmpty())
            faults->append(error(CheckTexts::fieldMissing.arg(QLatin1String(field))));
    }
    for (const QString &name : pack.namedFiles()) {
        // This is the same test loadFolder uses to skip a name, so a skipped name is reported
        // here.
        if (name.contains(QLatin1String("..")) || QFileInfo(name).isAbsolute())
            faults->append(error(CheckTexts::outsidePack.arg(name)));
        else if (!pack.files().contains(name))
            faults->append(error(CheckTexts::fileMissing.arg(name)));
    }
}

// The loader's own rules, run on the pack as it would be installed.
void checkWithLoader(const ContentPack &pack, QVector<PackFault> *faults)
{
    QTemporaryDir dir;
    QString why;
    // If the temporary folder could not be made, why stays empty.
    if (!dir.isValid() || !pack.extractTo(dir.path(), &why)) {
        faults->append(error(CheckTexts::cannotUnpack.arg(why)));
        return;
    }
    TestContent content;
    if (!content.load(dir.path(), &why))
        faults->append(error(why.replace(dir.path() + QLatin1Char('/'), QString())));
}

// Trims spaces and accepts only whole numbers, so an empty cell or 7.5 fails.
bool wholeNumber(const QString &cell, int *value)
{
    bool ok = false;
    *value = cell.trimmed().toInt(&ok);
    return ok;
}

} // namespace

namespace PackCheck {

double normalPercentile(double iq)
{
    // This is the normal CDF through erfc. IQ 115 gives 50 × erfc(−0.7071) ≈ 84.1, IQ 100 gives
    // 50, and IQ 85 gives about 15.9.
    return 50.0 * std::erfc(-(iq - 100.0) / 15.0 / std::sqrt(2.0));
}

QVector<QStringList> parseTable(const QString &text)
{
    QVector<QStringList> table;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        if (line.trimmed().isEmpty())
            continue;
        // Each line picks its own separator: a tab when it has one, otherwise a comma.
        const QChar separator = line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
        QStringList cells = line.split(separator);
        for (QString &c : cells)
            c = c.trimmed();
        table.append(cells);
    }
    return table;
}

QVector<PackFault> checkNorms(const QVector<QStringList> &table)
{
    QVector<PackFault> faults;
    const QStringList header = Schema::ppp().fields;
    // The header must equal the schema's field list cell for cell; otherwise no row is checked.
    if (table.isEmpty() || table.first() != header) {
        faults.append(error(CheckTexts::normsHeader.arg(header.join(QLatin1Char(',')))));
        return faults;
    }
    // values[raw][column 1..12]; a cell that is not a number stays absent.
    QMap<int, QMap<int, int>> values;
    for (int r = 1; r < table.size(); ++r) {
        const QStringList &row = table[r];
        int raw = 0;
        if (!wholeNumber(row.value(0), &raw)) {
            faults.append(error(CheckTexts::normsRawNotNumber.arg(r + 1).arg(row.value(0))));
            continue;
        }
        if (values.contains(raw)) {
            faults.append(error(CheckTexts::normsRawTwice.arg(raw), raw));
            // A repeated raw score is skipped whole, and the first row with that score is the one
            // checked.
            continue;
        }
        // A short or long row is reported but still checked. Cells past its end read as empty and
        // fail as not numbers.
        if (row.size() != header.size())
            faults.append(error(CheckTexts::normsRowSize.arg(raw).arg(row.size()).arg(header.size()), raw));
        QMap<int, int> &cells = values[raw];
        for (int c = 1; c < header.size(); ++c) {
            const QString where = CheckTexts::normsCell.arg(raw).arg(header[c]);
            int v = 0;
            if (!wholeNumber(row.value(c), &v)) {
                faults.append(error(CheckTexts::normsNotNumber.arg(where, row.value(c)), raw, c));
                continue;
            }
            // Columns 1 to 6 are IQs; column 7 and above are percentiles.
            const bool iq = c <= 6;
            const int low = iq ? IqMin : PercentileMin;
            const int high = iq ? IqMax : PercentileMax;
            if (v < low || v > high) {
                faults.append(error(CheckTexts::normsRange.arg(where).arg(v).arg(low).arg(high), raw, c));
                continue;
            }
            // Only cells that passed are stored, so the comparisons below skip cells already
            // faulted.
            cells.insert(c, v);
        }
    }
    // Raw scores outside 5 to 36 are kept and checked; only gaps inside that range are faults.
    for (int raw = LowestRaw; raw <= HighestRaw; ++raw) {
        if (!values.contains(raw))
            faults.append(error(CheckTexts::normsRawMissing.arg(raw), raw));
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int raw = it.key();
        const QMap<int, int> &cells = it.value();
        // When raw − 1 is absent, value() gives an empty map, so no fall check runs across a gap.
        const QMap<int, int> previous = values.value(raw - 1);
        for (int c = 1; c < header.size(); ++c) {
            if (!cells.contains(c))
                continue;
            const int v = cells.value(c);
            const QString where = CheckTexts::normsCell.arg(raw).arg(header[c]);
            if (previous.contains(c) && v < previous.value(c))
                faults.append(
                    error(CheckTexts::normsFalls.arg(where).arg(v).arg(previous.value(c)).arg(raw - 1), raw, c));
            // Each IQ column from 2 to 6 is compared with its left neighbour. With 110 on the
            // left, 112 gives a warning and 105 does not.
            if (c >= 2 && c <= 6 && cells.contains(c - 1) && v > cells.value(c - 1))
                faults.append(
                    warning(CheckTexts::normsRisesWithAge.arg(where).arg(v).arg(cells.value(c - 1)).arg(header[c - 1]),
                        raw, c));
            // Percentile column c pairs with IQ column c − 6. For IQ 115 the expected value is
            // 84.1, so 78 gives a warning (6.1 off) and 80 passes (4.1 off).
            if (c >= 7 && cells.contains(c - 6)) {
                const double expected = normalPercentile(cells.value(c - 6));
                if (std::abs(v - expected) > PercentileSlack)
                    faults.append(warning(
                        CheckTexts::normsPercentile.arg(where).arg(v).arg(cells.value(c - 6)).arg(expected, 0, 'f', 1),
                        raw, c));
            }
        }
    }
    return faults;
}

QVector<PackFault> check(const ContentPack &pack, Fields fields)
{
    QVector<PackFault> faults;
    checkFields(pack, fields, &faults);
    // Loader faults come before the picture pass, so checkPictures can skip a picture the loader
    // already named.
    checkWithLoader(pack, &faults);
    checkPictures(pack, &faults);
    const QString norms = pack.manifest().value(QStringLiteral("norms")).toString();
    // The norms are read as UTF-8 and checked only when the named file is in the pack.
    if (pack.files().contains(norms))
        faults += checkNorms(parseTable(QString::fromUtf8(pack.file(norms))));
    return faults;
}

bool hasErrors(const QVector<PackFault> &faults)
{
    for (const PackFault &f : faults) {
        if (f.isError())
            return true;
    }
    return false;
}

QString describe(const PackFault &fault)
{
    return (fault.isError() ? ContentPackTexts::errorMark : ContentPackTexts::warningMark).arg(fault.text);
}

QStringList describe(const QVector<PackFault> &faults)
{
    QStringList lines;
    for (const PackFault &f : faults)
        lines.append(describe(f));
    return lines;
}

} // namespace PackCheck
