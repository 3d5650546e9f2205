/*
 * Writes an ExportTable as CSV, SPSS .sav through readstat, or xlsx through WriteXlsx, and puts
 * the result at a path. ExportToFile opens a hidden, uniquely named part file beside the target,
 * lets WriteExport fill it, flushes it to disk and renames it over the target; PartFile removes
 * the part file on every early return. For .sav, savColumns scans every row first to settle each
 * column's type, text width and decimals, since the variables are declared before any row is
 * written. ExportRecords loads the answer key and the final latencies, builds the table and hands
 * it to ExportToFile.
 */
#include "export/ExportFile.h"

#include "common/DurableFile.h"
#include "data/AppPaths.h"
#include "data/RecordSource.h"
#include "data/SqlFailure.h"
#include "export/CsvField.h"
#include "export/ExportFailure.h"
#include "export/ExportTable.h"
#include "export/ExportTexts.h"
#include "export/XlsxFile.h"
#include "test/content/ContentInUse.h"
#include "test/content/TestContent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstring>

#include <readstat.h>

namespace {

using Kind = ExportColumn::Kind;

// ---- shared by the typed formats -------------------------------------------

// How a value of a labelled column is written where numbers and texts are
// kept apart: its number, the code of its label, or neither.
std::optional<double> numberOf(const ExportColumn &column, const QString &value)
{
    // A Number column takes the parsed value; failing that, when labels stand for text, a text
    // equal to a label gives the label's code, e.g. a label "Yes" with code 1 turns "Yes" into 1.
    double d = 0;
    if (column.kind == Kind::Number && ExportNumber(value, &d))
        return d;
    if (column.labelsStandForText) {
        for (const ExportValueLabel &l : column.valueLabels) {
            if (l.label == value)
                return l.code;
        }
    }
    return std::nullopt;
}

int utf8Length(const QString &text)
{
    int n = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Each surrogate counts 2, so a pair adds the 4 bytes its character takes in UTF-8; "é"
        // counts 2.
        n += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return n;
}

int fractionDigits(const QString &number)
{
    const qsizetype dot = number.indexOf(QLatin1Char('.'));
    // Counts everything after the first dot: "3.250" gives 3 and "12" gives 0.
    return dot < 0 ? 0 : int(number.size() - dot - 1);
}

// ---- sav -------------------------------------------------------------------

struct SavColumn
{
    bool numeric = false;
    // Starts at 1 so a text column whose values are all empty still gets a one-byte string.
    int width = 1; ///< bytes of the longest text
    int decimals = 0; ///< most fraction digits of a number
};

// SPSS gives a variable one type: numeric only when every value can be a
// number (or a labelled text), else the stored texts.
QVector<SavColumn> savColumns(const ExportTable &table)
{
    const QVector<ExportColumn> &columns = table.columns();
    QVector<SavColumn> out(columns.size());
    // A column starts numeric only if numbers or label codes can stand for it; the first value
    // that fails turns it into text for good.
    for (int c = 0; c < columns.size(); ++c)
        out[c].numeric = columns[c].kind == Kind::Number || columns[c].labelsStandForText;
    QStringList cells;
    for (int r = 0; r < table.rowCount(); ++r) {
        table.row(r, &cells);
        for (int c = 0; c < cells.size(); ++c) {
            const QString &v = cells[c];
            // Empty values affect neither width nor type; they are written as missing.
            if (v.isEmpty())
                continue;
            SavColumn &s = out[c];
            // The width is kept for every value, numeric ones included, because the column may
            // turn to text later in the scan.
            s.width = std::max(s.width, utf8Length(v));
            if (!s.numeric)
                continue;
            const std::optional<double> d = numberOf(columns[c], v);
            // A stored number that equals a label's code could not be told apart from it.
            bool clash = false;
            // The clash is looked for only when the value is itself a number: with a label coded
            // 1, a stored "1" would read as that label, so the column becomes text.
            if (d && columns[c].labelsStandForText && ExportNumber(v)) {
                for (const ExportValueLabel &l : columns[c].valueLabels)
                    clash = clash || l.code == *d;
            }
            if (!d || clash)
                s.numeric = false;
            else if (ExportNumber(v))
                s.decimals = std::max(s.decimals, fractionDigits(v));
        }
    }
    for (int c = 0; c < columns.size(); ++c) {
        // A column's own decimals, when set (zero or more), override those found in the data.
        if (columns[c].decimals >= 0)
            out[c].decimals = columns[c].decimals;
    }
    return out;
}

// A failed write is told as nothing written: readstat compares the count
// with the length unsigned, so -1 would pass for success.
ssize_t savWrite(const void *data, size_t length, void *context)
{
    auto *device = static_cast<QIODevice *>(context);
    return device->write(static_cast<const char *>(data), qint64(length)) == qint64(length) ? ssize_t(length) : 0;
}

bool savFail(QString *error, readstat_error_t e, const QIODevice &device)
{
    // A write error is what savWrite reports on a short write, so the device's own failure is
    // told; any other error names readstat's number.
    return ExportFailed(
        error, e == READSTAT_ERROR_WRITE ? DeviceFailureText(device) : ExportTexts::savFailed.arg(int(e)));
}

// Texts wider than this in bytes are refused before anything is written.
constexpr int kSavLongestText = 32767;

} // namespace

bool WriteSav(const ExportTable &table, QIODevice *device, QString *error)
{
    const QVector<ExportColumn> &columns = table.columns();
    const QVector<SavColumn> types = savColumns(table);
    for (int c = 0; c < columns.size(); ++c) {
        if (!types[c].numeric && types[c].width > kSavLongestText)
            return ExportFailed(error, ExportTexts::savTextTooLong.arg(columns[c].name).arg(kSavLongestText));
    }

    readstat_writer_t *writer = readstat_writer_init();
    readstat_set_data_writer(writer, savWrite);
    readstat_writer_set_compression(writer, READSTAT_COMPRESS_ROWS);
    readstat_writer_set_file_label(writer, "Pelorin");
    std::vector<readstat_variable_t *> variables;
    for (int c = 0; c < columns.size(); ++c) {
        const ExportColumn &col = columns[c];
        const SavColumn &type = types[c];
        const QByteArray name = col.name.toUtf8();
        // A string variable is declared with the byte width of its longest text.
        readstat_variable_t *v = type.numeric
            ? readstat_add_variable(writer, name.constData(), READSTAT_TYPE_DOUBLE, 0)
            : readstat_add_variable(writer, name.constData(), READSTAT_TYPE_STRING, size_t(type.width));
        readstat_variable_set_label(v, col.label.toUtf8().constData());
        if (type.numeric) {
            const QByteArray format
                = QStringLiteral("F%1.%2").arg(std::max(8, type.decimals + 3)).arg(type.decimals).toLatin1();
            readstat_variable_set_format(v, format.constData());
            if (!col.valueLabels.isEmpty()) {
                // Each labelled column gets its own set, named "labels_" plus the column's name.
                readstat_label_set_t *set
                    = readstat_add_label_set(writer, READSTAT_TYPE_DOUBLE, ("labels_" + name).constData());
                for (const ExportValueLabel &l : col.valueLabels)
                    readstat_label_double_value(set, l.code, l.label.toUtf8().constData());
                readstat_variable_set_label_set(v, set);
                readstat_variable_set_measure(v, READSTAT_MEASURE_NOMINAL);
            }
            for (double m : col.missingCodes)
                readstat_variable_add_missing_double_value(v, m);
        } else {
            readstat_variable_set_measure(v, READSTAT_MEASURE_NOMINAL);
        }
        variables.push_back(v);
    }

    // The row count is given up front; the loops below stop at the first error and keep it in e.
    readstat_error_t e = readstat_begin_writing_sav(writer, device, table.rowCount());
    QStringList cells;
    QByteArray utf8;
    for (int r = 0; r < table.rowCount() && e == READSTAT_OK; ++r) {
        table.row(r, &cells);
        e = readstat_begin_row(writer);
        for (int c = 0; c < cells.size() && e == READSTAT_OK; ++c) {
            const QString &v = cells[c];
            if (types[c].numeric) {
                // For a numeric column numberOf has a value for every non-empty cell, because
                // savColumns turned any column with a failing value into text.
                e = v.isEmpty() ? readstat_insert_missing_value(writer, variables[size_t(c)])
                                : readstat_insert_double_value(writer, variables[size_t(c)], *numberOf(columns[c], v));
            } else {
                utf8 = v.toUtf8();
                e = readstat_insert_string_value(writer, variables[size_t(c)], utf8.constData());
            }
        }
        if (e == READSTAT_OK)
            e = readstat_end_row(writer);
    }
    if (e == READSTAT_OK)
        e = readstat_end_writing(writer);
    // The writer is freed on every path before any error is reported.
    readstat_writer_free(writer);
    if (e != READSTAT_OK)
        return savFail(error, e, *device);
    return true;
}

// ---- the file --------------------------------------------------------------

namespace {

// The file being written, beside its final name; removed unless kept.
struct PartFile
{
    QString name;
    // Set once the file is whole and renamed into place; until then the destructor removes the
    // file.
    bool keep = false;
    ~PartFile()
    {
        if (!keep && !name.isEmpty())
            QFile::remove(name);
    }
};

} // namespace

std::optional<ExportFormat> ExportFormatNamed(const QString &name)
{
    const QString n = name.toLower();
    // Matching is on the lowered name, so "CSV" and "Csv" both give Csv.
    if (n == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (n == QLatin1String("xlsx"))
        return ExportFormat::Xlsx;
    if (n == QLatin1String("sav"))
        return ExportFormat::Sav;
    return std::nullopt;
}

std::optional<ExportFormat> ExportFormatOf(const QString &path)
{
    return ExportFormatNamed(QFileInfo(path).suffix());
}

QString ExportFileFilter()
{
    return QStringLiteral("Excel (*.xlsx);;SPSS (*.sav);;CSV (*.csv)");
}

bool WriteCsv(const ExportTable &table, QIODevice *device, QString *error)
{
    // Lines are encoded straight into one large buffer that goes to the
    // device a megabyte at a time.
    constexpr qsizetype kChunk = 1 << 20;
    // The buffer starts a quarter larger than a chunk so a line that crosses the chunk mark
    // usually fits without growing.
    QByteArray out(kChunk + kChunk / 4, Qt::Uninitialized);
    qsizetype used = 0;
    const auto line = [&](const auto &cells) {
        // Two bytes for CRLF plus each field's room and a comma: cells "ab" and "c" need
        // (8+1)+(5+1)+2 = 17 bytes.
        qsizetype room = 2;
        for (const auto &cell : cells)
            room += CsvFieldRoom(cell) + 1;
        // Grows only when the room left is short, keeping what is already encoded.
        if (out.size() - used < room)
            out.resize(used + room + kChunk / 4);
        char *const start = out.data() + used;
        char *p = start;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c > 0)
                *p++ = ',';
            p = CsvField(p, cells[c]);
        }
        *p++ = '\r';
        *p++ = '\n';
        used += p - start;
    };
    const auto flush = [&] {
        const bool ok = device->write(out.constData(), used) == used;
        used = 0;
        // The buffer is emptied even when the write fails; ExportFailed fills the error and yields
        // false.
        return ok || ExportFailed(error, DeviceFailureText(*device));
    };
    // The UTF-8 byte-order mark goes before the header.
    std::memcpy(out.data(), "\xEF\xBB\xBF", 3);
    used = 3;
    QStringList header;
    for (const ExportColumn &c : table.columns())
        header << c.name;
    line(header);
    QVector<QStringView> cells;
    for (int r = 0; r < table.rowCount(); ++r) {
        table.row(r, &cells);
        line(cells);
        // The buffer is written out each time it reaches a megabyte.
        if (used >= kChunk && !flush())
            return false;
    }
    // The last flush writes the rest, if only the mark and header.
    return flush();
}

bool WriteExport(const ExportTable &table, ExportFormat format, QIODevice *device, QString *error)
{
    switch (format) {
    case ExportFormat::Csv:
        return WriteCsv(table, device, error);
    case ExportFormat::Sav:
        return WriteSav(table, device, error);
    case ExportFormat::Xlsx:
        return WriteXlsx(table, device, error);
    }
    // Reached only by a value outside the three formats.
    return false;
}

bool ExportToFile(const ExportTable &table, ExportFormat format, const QString &path, QString *error)
{
    const QFileInfo target(path);
    const QString shown = QDir::toNativeSeparators(path);
    // Every message here is led by the path as given.
    const auto failed = [&](const QString &why) { return ExportFailed(error, shown + QLatin1String(": ") + why); };
    // A path ending in a separator has no file name.
    if (target.fileName().isEmpty())
        return failed(ExportTexts::noFileName);
    if (target.isDir())
        return failed(ExportTexts::isFolder);
    const QString dir = target.absolutePath();
    if (!QFileInfo(dir).isDir())
        return failed(ExportTexts::noFolder.arg(QDir::toNativeSeparators(dir)));
    PartFile part;
    // A hidden name beside the target with eight characters of a random identifier, e.g.
    // ".out.csv.1a2b3c4d.part"; NewOnly refuses any file already there.
    QFile file(dir + QLatin1String("/.") + target.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(8) + QLatin1String(".part"));
    // A refusal here is the folder's: the name is new.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failed(SystemFailureText(file.errorString(), dir));
    // The name is kept only after the open succeeded, so a failed open never removes someone
    // else's file.
    part.name = file.fileName();

    QString message;
    const bool ok = WriteExport(table, format, &file, &message);
    // Only a complete export is flushed to disk; a failed flush is told in the target's terms.
    if (ok && !DurableFile::flushToDisk(file, &message))
        return failed(SystemFailureText(message, path));
    file.close();
    // A failed write is reported after closing; PartFile then removes the part file.
    if (!ok)
        return failed(message);
    // On failure the target keeps its old content and the part file is removed.
    if (!DurableFile::renameIntoPlace(part.name, path, &message))
        return failed(ExportTexts::notReplaced.arg(SystemFailureText(message, path)));
    part.keep = true;
    DurableFile::syncFolder(dir); // the new name lasts too
    return true;
}

bool LoadExportKey(const QString &contentDir, AnswerKey *key, QString *error)
{
    TestContent content;
    if (!content.load(contentDir, error))
        return false;
    const QVector<int> k = content.answerKey();
    // Fills every place of the fixed-size key; places past the loaded key get 0 from
    // QVector::value.
    for (int i = 0; i < int(key->size()); ++i)
        (*key)[size_t(i)] = k.value(i);
    return true;
}

bool ExportRecords(const RecordSource &ide, const RecordSource &answers, const QString &path, QString *error)
{
    const std::optional<ExportFormat> format = ExportFormatOf(path);
    if (!format)
        return ExportFailed(error, QFileInfo(path).fileName() + QLatin1String(": ") + ExportTexts::unknownType);
    AnswerKey key {};
    // The key of the materials that scored the results.
    if (!LoadExportKey(ContentInUse::current().dir, &key, error))
        return false;
    AnswerLog::FinalLatencies latencies;
    QString why;
    // The latencies are read over the IDE file's connection.
    if (!latencies.read(Database::connection(ide.file()), &why))
        return ExportFailed(error, ExportTexts::logUnreadable.arg(why));
    return ExportToFile(ExportTable(ide, answers, key, latencies), *format, path, error);
}
