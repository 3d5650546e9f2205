/*
 * Writes an ExportTable as an Excel workbook: a zip holding fixed XML parts and one worksheet. The
 * fixed parts go into the zip whole, then the sheet entry is opened and its XML is built row by
 * row in SheetXml, which hands it to ZipWriter in chunks so the whole sheet is never held at once.
 * The header row holds the column names in bold and stays frozen in a right-to-left view. A cell
 * becomes a number only where its column is a Number column and ExportNumber accepts the text;
 * every other cell is an inline string.
 */
#include "export/XlsxFile.h"

#include "export/ExportFailure.h"
#include "export/ExportTable.h"
#include "export/ExportTexts.h"
#include "export/ZipWriter.h"

#include <QIODevice>

#include <cstring>
#include <vector>

namespace {

using Kind = ExportColumn::Kind;

// Checked as rows + 1 > kMaxRows, so at most 1048575 examinees fit, and that is the count the
// error text reports.
constexpr int kMaxRows = 1048576; // rows of one sheet, the header included
// A longer cell fails the whole export rather than being cut short.
constexpr int kMaxText = 32767; // characters of one cell
// flushIfFull writes once the buffer holds this much, so every chunk ends on a row boundary.
constexpr size_t kChunk = 256 * 1024; // sheet bytes handed to the zip at a time

// The parts of the workbook around the sheet.
const char kContentTypes[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
      R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
      R"(<Default Extension="xml" ContentType="application/xml"/>)"
      R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
      R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
      R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
      R"(<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>)"
      R"(</Types>)";

const char kRootRels[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>)"
      R"(</Relationships>)";

const char kApp[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                    "\n"
                    R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">)"
                    R"(<Application>Pelorin</Application></Properties>)";

// The sheet's r:id must match the worksheet relationship rId1 in kWorkbookRels.
const char kWorkbook[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<bookViews><workbookView/></bookViews>)"
      R"(<sheets><sheet name="Pelorin" sheetId="1" r:id="rId1"/></sheets></workbook>)";

const char kWorkbookRels[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
      R"(</Relationships>)";

// Cell formats: 0 plain, 1 the bold header, 2 one decimal ("0.0").
constexpr int kBold = 1, kTenths = 2;
// The order of the cellXfs entries gives the indices kBold and kTenths; the third entry uses
// custom number format 164, "0.0".
const char kStyles[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="0.0"/></numFmts>)"
      R"(<fonts count="2">)"
      R"(<font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>)"
      R"(<font><b/><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>)"
      R"(</fonts>)"
      R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
      R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
      R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
      R"(<cellXfs count="3">)"
      R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
      R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)"
      R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
      R"(</cellXfs>)"
      R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
      R"(</styleSheet>)";

const char kSheetStart[]
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      "\n"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";
// ySplit="1" freezes the header row, and the selection starts on the first data cell.
const char kSheetViews[] = R"(<sheetViews><sheetView rightToLeft="1" tabSelected="1" workbookViewId="0">)"
                           R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)"
                           R"(<selection pane="bottomLeft" activeCell="A2" sqref="A2"/></sheetView></sheetViews>)"
                           R"(<sheetFormatPr defaultRowHeight="15"/>)";

// Bijective base 26 from a 0-based column: column 0 gives "A", 25 gives "Z", and 26 runs c = 27,
// then 'A' for 26 % 26 and c = 1, then 'A' again, giving "AA".
QByteArray columnLetters(int column)
{
    QByteArray letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters;
}

/// The sheet's bytes as they are made, handed to the zip a chunk at a time.
class SheetXml
{
public:
    explicit SheetXml(ZipWriter *zip)
        : m_zip(zip)
    {
        // The vector's size is the room available; m_size counts the bytes actually used. The
        // extra 4096 lets a row that crosses kChunk fit without growing.
        m_bytes.resize(kChunk + 4096);
    }

    // Room for \a n more bytes at the end.
    char *room(size_t n)
    {
        // Grows to twice the size or to what is needed. The caller writes at most n bytes and
        // moves m_size itself, and must write before the next call to room, which may move the
        // buffer.
        if (m_size + n > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + n));
        return m_bytes.data() + m_size;
    }
    void add(const char *s, size_t n)
    {
        std::memcpy(room(n), s, n);
        m_size += n;
    }
    void add(const QByteArray &s) { add(s.constData(), size_t(s.size())); }
    template <size_t N> void add(const char (&s)[N]) { add(s, N - 1); }

    /// A number as its plain text (ExportNumber), "-0" as "0".
    void addNumber(QStringView v)
    {
        // A zero with a minus sign, such as "-0.0", is written from index 1 as "0.0". A nonzero
        // value keeps its sign.
        qsizetype from = 0;
        if (v.startsWith(QLatin1Char('-'))) {
            bool zero = true;
            for (const QChar ch : v.mid(1))
                zero = zero && (ch == QLatin1Char('0') || ch == QLatin1Char('.'));
            from = zero ? 1 : 0;
        }
        // Each character of an accepted number is an ASCII digit, '-' or '.', so one byte each is
        // enough.
        char *p = room(size_t(v.size()));
        for (qsizetype i = from; i < v.size(); ++i)
            *p++ = char(v[i].unicode());
        m_size = size_t(p - m_bytes.data());
    }

    /// A text as UTF-8 element content. Characters XML cannot carry (control
    /// characters but tab and line feed, a carriage return that a reader
    /// would turn into a line feed, U+FFFE/U+FFFF) are written _xHHHH_, and a
    /// text that already looks like that escape gets its "_" escaped.
    void addText(QStringView v)
    {
        // Seven bytes per UTF-16 unit covers the worst case, an _xHHHH_ escape. An entity needs at
        // most 5, and a 4-byte UTF-8 sequence uses two units.
        char *p = room(size_t(v.size()) * 7);
        const qsizetype n = v.size();
        auto escape = [&p](char16_t u) {
            static const char hex[] = "0123456789ABCDEF";
            *p++ = '_';
            *p++ = 'x';
            for (int shift = 12; shift >= 0; shift -= 4)
                *p++ = hex[(u >> shift) & 0xf];
            *p++ = '_';
        };
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = v[i].unicode();
            if (u < 0x80) {
                switch (u) {
                case '&':
                    std::memcpy(p, "&amp;", 5);
                    p += 5;
                    break;
                case '<':
                    std::memcpy(p, "&lt;", 4);
                    p += 4;
                    break;
                case '>':
                    std::memcpy(p, "&gt;", 4);
                    p += 4;
                    break;
                case '_':
                    // Without this, a stored "_x0041_" would read back as "A". Its '_' is written
                    // as "_x005F_" instead, so the text survives.
                    if (looksEscaped(v.mid(i)))
                        escape(u);
                    else
                        *p++ = '_';
                    break;
                default:
                    // A carriage return (0x0D) falls here and is written as _x000D_.
                    if (u < 0x20 && u != '\t' && u != '\n')
                        escape(u);
                    else
                        *p++ = char(u);
                }
            } else if (u < 0x800) {
                *p++ = char(0xC0 | (u >> 6));
                *p++ = char(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(v[i + 1].unicode())) {
                // The pair becomes one 4-byte UTF-8 sequence, and the low half is consumed with
                // it.
                const char32_t cp = QChar::surrogateToUcs4(u, v[++i].unicode());
                *p++ = char(0xF0 | (cp >> 18));
                *p++ = char(0x80 | ((cp >> 12) & 0x3F));
                *p++ = char(0x80 | ((cp >> 6) & 0x3F));
                *p++ = char(0x80 | (cp & 0x3F));
            } else if (QChar::isSurrogate(u)) {
                *p++ = char(0xEF); // half a pair: the replacement character
                *p++ = char(0xBF);
                *p++ = char(0xBD);
            } else if (u >= 0xFFFE) {
                // U+FFFE and U+FFFF are not XML characters.
                escape(u);
            } else {
                *p++ = char(0xE0 | (u >> 12));
                *p++ = char(0x80 | ((u >> 6) & 0x3F));
                *p++ = char(0x80 | (u & 0x3F));
            }
        }
        m_size = size_t(p - m_bytes.data());
    }

    // Returns true without writing while under kChunk; otherwise it returns the result of flush.
    bool flushIfFull() { return m_size < kChunk || flush(); }
    bool flush()
    {
        // m_size resets even when the write fails; every caller stops on false.
        const bool ok = m_zip->write(m_bytes.data(), qsizetype(m_size));
        m_size = 0;
        return ok;
    }

private:
    static bool looksEscaped(QStringView v)
    {
        // The caller has already seen the leading '_'. This needs "_x", four hex digits and "_",
        // seven units in all.
        if (v.size() < 7 || v[1] != QLatin1Char('x') || v[6] != QLatin1Char('_'))
            return false;
        for (int k = 2; k < 6; ++k) {
            // Non-ASCII units are passed as 0, so isxdigit gets only values in range and rejects
            // them.
            if (!isxdigit(v[k].unicode() < 0x80 ? int(v[k].unicode()) : 0))
                return false;
        }
        return true;
    }

    ZipWriter *m_zip;
    std::vector<char> m_bytes;
    size_t m_size = 0;
};

// Cells that start or end with whitespace get xml:space="preserve", so a reader keeps the spaces.
bool hasEdgeSpace(QStringView v)
{
    return !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
}

// One cell: its reference (column letters and row number), its format and its value.
void addCell(
    SheetXml *xml, const QByteArray &column, const QByteArray &row, const QByteArray &style, QStringView v, bool number)
{
    // The style argument starts with the quote that closes r. An empty style leaves r open for the
    // next literal's quote, so column "B", row "5" and no style give <c r="B5"><v>.
    xml->add("<c r=\"");
    xml->add(column);
    xml->add(row);
    xml->add(style);
    // Numbers are untyped <v> values. Texts go inline, so the workbook needs no shared-strings
    // part.
    if (number) {
        xml->add("\"><v>");
        xml->addNumber(v);
        xml->add("</v></c>");
        return;
    }
    xml->add(R"(" t="inlineStr"><is><t)");
    if (hasEdgeSpace(v))
        xml->add(R"( xml:space="preserve")");
    xml->add(">");
    xml->addText(v);
    xml->add("</t></is></c>");
}

} // namespace

bool WriteXlsx(const ExportTable &table, QIODevice *device, QString *error, int level)
{
    const QVector<ExportColumn> &columns = table.columns();
    const int rows = table.rowCount();
    // Checked before anything is written to the device.
    if (rows + 1 > kMaxRows)
        return ExportFailed(error, ExportTexts::xlsxTooManyRows.arg(kMaxRows - 1));

    ZipWriter zip(device, level);
    // A zip over the size limit reports the 4 GB text; any other failure reports the device's
    // error.
    const auto zipFailed
        = [&] { return ExportFailed(error, zip.tooLarge() ? ExportTexts::xlsxTooLarge : DeviceFailureText(*device)); };
    // All fixed parts are complete before begin opens the sheet entry that is streamed below.
    if (!zip.add("[Content_Types].xml", kContentTypes) || !zip.add("_rels/.rels", kRootRels)
        || !zip.add("docProps/app.xml", kApp) || !zip.add("xl/workbook.xml", kWorkbook)
        || !zip.add("xl/_rels/workbook.xml.rels", kWorkbookRels) || !zip.add("xl/styles.xml", kStyles)
        || !zip.begin("xl/worksheets/sheet1.xml"))
        return zipFailed();

    QVector<QByteArray> letters;
    QVector<QByteArray> styles; // the attribute that closes each column's cell reference
    // This attribute also closes the cell reference, as in addCell.
    const QByteArray tenthsStyle = "\" s=\"" + QByteArray::number(kTenths);
    QByteArray cols;
    for (int c = 0; c < columns.size(); ++c) {
        letters << columnLetters(c);
        // The export's one fixed format is the times' single decimal. It is
        // the column's, so it shows on cells typed in later too.
        const bool tenths = columns[c].decimals == 1;
        styles << (tenths ? tenthsStyle : QByteArray());
        if (tenths)
            cols += "<col min=\"" + QByteArray::number(c + 1) + "\" max=\"" + QByteArray::number(c + 1)
                + "\" width=\"9.140625\" style=\"" + QByteArray::number(kTenths) + "\"/>";
    }
    SheetXml xml(&zip);
    xml.add(kSheetStart);
    xml.add("<dimension ref=\"A1:");
    // The reference spans the last column and the header plus the data rows. With 124 columns and
    // 10 rows, column index 123 gives "DT", so the reference is A1:DT11. With no columns, "A" is
    // used.
    xml.add(letters.value(letters.size() - 1, "A") + QByteArray::number(rows + 1));
    xml.add("\"/>");
    xml.add(kSheetViews);
    if (!cols.isEmpty())
        xml.add("<cols>" + cols + "</cols>");
    xml.add("<sheetData><row r=\"1\">");
    const QByteArray bold = "\" s=\"" + QByteArray::number(kBold);
    // The header shows column names, not the Persian labels.
    for (int c = 0; c < columns.size(); ++c)
        addCell(&xml, letters[c], "1", bold, columns[c].name, false);
    xml.add("</row>");

    QStringList cells;
    for (int r = 0; r < rows; ++r) {
        table.row(r, &cells);
        const QByteArray number = QByteArray::number(r + 2);
        xml.add("<row r=\"");
        xml.add(number);
        xml.add("\">");
        for (int c = 0; c < cells.size(); ++c) {
            const QString &v = cells[c];
            // An empty cell is left out of the row, so it stays blank in Excel.
            if (v.isEmpty())
                continue;
            // The error names the examinee's 1-based number, r + 1; the sheet row is r + 2.
            if (v.size() > kMaxText)
                return ExportFailed(error, ExportTexts::xlsxTextTooLong.arg(columns[c].name).arg(r + 1).arg(kMaxText));
            // Codes such as "07" fail ExportNumber and stay text, keeping their leading zero.
            addCell(&xml, letters[c], number, styles[c], v, columns[c].kind == Kind::Number && ExportNumber(v));
        }
        xml.add("</row>");
        // Checked once per row, so a chunk can grow past kChunk by up to one row.
        if (!xml.flushIfFull())
            return zipFailed();
    }
    xml.add("</sheetData></worksheet>");
    // Bytes still under a chunk are written before the sheet entry is ended and the zip is
    // finished; a failure in any step fails the export.
    if (!xml.flush() || !zip.end() || !zip.finish())
        return zipFailed();
    return true;
}
