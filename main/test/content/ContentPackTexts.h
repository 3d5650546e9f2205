#pragma once

#include <QString>

/// Why a content pack could not be read, written or installed, as the
/// content window and pelorin-content say it. A file inside the pack is
/// named first ("<file>: ...").
namespace ContentPackTexts {

inline const QString notZip
    = QStringLiteral("بسته فايل zip سالمي نيست (فهرست فايل هاي آن پيدا نشد؛ ناقص يا آسيب ديده است)");
inline const QString entryDamaged = QStringLiteral("رديف %1 فهرست فايل هاي بسته آسيب ديده است");
inline const QString nameOutside = QStringLiteral("%1: نام به بيرون از بسته اشاره مي کند و پذيرفته نيست");
inline const QString nameTwice = QStringLiteral("%1: دو بار در بسته آمده است");
inline const QString encrypted = QStringLiteral("%1: رمزدار است و خوانده نمي شود");
inline const QString tooLarge = QStringLiteral("%1: بيش از اندازه بزرگ است");
inline const QString headerDamaged = QStringLiteral("%1: سرآيند آن در بسته آسيب ديده است");
inline const QString cutShort = QStringLiteral("%1: در بسته ناقص است (بسته کامل نيست)");
inline const QString cannotUnpack = QStringLiteral("%1: از بسته باز نمي شود (بسته آسيب ديده است)");
inline const QString crcMismatch = QStringLiteral("%1: داده ها با کد وارسي نمي خواند (بسته آسيب ديده است)");
inline const QString noManifest = QStringLiteral("بسته manifest.json ندارد");

inline const QString folderNotMade = QStringLiteral("پوشه %1 ساخته نشد (پوشه بالاتر فقط خواندني است يا ديسک پر است)");
inline const QString noDatabase = QStringLiteral("پرونده اطلاعات آزمودني ها پيدا نشد (%1)");
inline const QString normsUnreadable = QStringLiteral("نرم هاي %1 خوانده نشد");
inline const QString safetyCopyFailed = QStringLiteral("نسخه پشتيبان %1 ساخته نشد: %2");
inline const QString normsNotStored = QStringLiteral("نرم ها در %1 ذخيره نشد: %2");

/// The marks before each fault in a list of faults.
inline const QString errorMark = QStringLiteral("خطا: %1");
inline const QString warningMark = QStringLiteral("هشدار: %1");

} // namespace ContentPackTexts
