#include "export/CsvField.h"

#include <QByteArray>

#include <cstring>

namespace {

bool needsQuotes(QStringView value)
{
    for (const QChar ch : value) {
        const char16_t u = ch.unicode();
        if (u == ',' || u == '"' || u == '\n' || u == '\r')
            return true;
    }
    return false;
}

// Plain UTF-8 for everything but surrogates, which are rare enough to go
// through Qt's encoder (and its handling of a broken pair). Returns nullptr
// at the first surrogate.
char *encode(char *p, QStringView value)
{
    for (const QChar ch : value) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            if (u == '"')
                *p++ = '"';
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            return nullptr;
        }
    }
    return p;
}

char *encodeSlowly(char *p, QStringView value)
{
    const QByteArray utf8 = value.toUtf8();
    for (const char c : utf8) {
        if (c == '"')
            *p++ = '"';
        *p++ = c;
    }
    return p;
}

} // namespace

char *CsvField(char *out, QStringView value)
{
    const bool quote = needsQuotes(value);
    char *p = out;
    if (quote)
        *p++ = '"';
    char *end = encode(p, value);
    if (!end)
        end = encodeSlowly(p, value);
    if (quote)
        *end++ = '"';
    return end;
}
