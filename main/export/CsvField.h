#pragma once

#include <QStringView>

/// Room CsvField may need for \a value: three bytes per UTF-16 unit (a
/// doubled quote takes two, a surrogate pair four for its two units) and the
/// two quotes around it.
constexpr qsizetype CsvFieldRoom(QStringView value)
{
    return 3 * value.size() + 2;
}

/// Writes \a value at \a out as one CSV field in UTF-8: quoted, with its
/// quotes doubled, when it holds a comma, quote or line break; as it is
/// otherwise. \a out has CsvFieldRoom(value) bytes; returns the end of what
/// was written.
char *CsvField(char *out, QStringView value);
