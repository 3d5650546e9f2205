#pragma once

#include <QString>

class ExportTable;
class QIODevice;

/// Writes \a table as an Excel workbook onto \a device:
/// one right-to-left sheet with the bold header row frozen, numbers as
/// numbers, texts inline, the columns with fixed decimals in their format
/// ("0.0"). \a level is zlib's compression level of the archive. On failure
/// \a error says why in the user's words.
bool WriteXlsx(const ExportTable &table, QIODevice *device, QString *error, int level = 1);
