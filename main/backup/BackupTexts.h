#pragma once

#include <QString>

/// Names the backup proposes, and what a copy reports.
namespace BackupTexts {

inline const QString program = QStringLiteral("Pelorin");
inline const QString onDate = QStringLiteral("در تاريخ");
inline const QString hour = QStringLiteral(" ساعت)");
inline const QString close = QStringLiteral(")");
inline const QString extension = QStringLiteral(".mdbB");

/// A source that got shorter while it was copied; its path follows.
inline const QString sourceShrank = QStringLiteral("پرونده %1 در ميانه نسخه برداري کوتاه شد");

} // namespace BackupTexts
