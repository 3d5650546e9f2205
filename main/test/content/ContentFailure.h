#pragma once

#include <QString>

class QFileDevice;
struct QJsonParseError;

/// Why reading or writing content failed, in Persian words the clinic (or
/// its technician at the command line) can act on.

/// What is wrong in a JSON file, by the parser's fault (not its English).
QString JsonFaultText(const QJsonParseError &error);

/// What a failed read (\a reading) or write of \a file means: the disk is
/// full, the file is read-only or missing, ... The text always names the file.
QString ContentFileFailure(const QFileDevice &file, bool reading);
