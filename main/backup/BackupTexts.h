#pragma once

#include <QString>

/// Names the backup proposes, what a copy reports and what a backup of a
/// server says.
namespace BackupTexts {

inline const QString program = QStringLiteral("Pelorin");
inline const QString onDate = QStringLiteral("در تاريخ");
inline const QString hour = QStringLiteral(" ساعت)");
inline const QString close = QStringLiteral(")");
inline const QString extension = QStringLiteral(".mdbB");

/// A source that got shorter while it was copied; its path follows.
inline const QString sourceShrank = QStringLiteral("پرونده %1 در ميانه نسخه برداري کوتاه شد");

// A backup of the server's tables by pg_dump.
inline const QString noPgDump = QStringLiteral("برنامه pg_dump روي اين رايانه نصب نيست");
inline const QString dumpFailed = QStringLiteral(
    "pg_dump نسخه پشتيبان را از %1 نگرفت. در دسترس بودن سرور و اجازه کاربر را بررسي کنيد و دوباره امتحان کنيد");
inline const QString dumpNotWritten = QStringLiteral("پرونده پشتيبان در %1 نوشته نشد");

} // namespace BackupTexts
