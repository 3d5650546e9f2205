/*
 * User-facing messages for the database layer, in Persian. Database.cpp prefixes the file texts
 * with a file name through describe(). The server texts are prefixed with the address from
 * ServerAddress::describe() instead. Texts with %1, %2 and so on are filled with QString::arg by
 * their callers.
 */
#pragma once

#include <QString>

/// What the database layer reports, in the words the user reads. Each text
/// follows the file's name ("DBres.mdb: ...").
namespace DataTexts {

// %1 is the absolute path that check() looked for.
inline const QString notFound = QStringLiteral("پرونده پيدا نشد (%1)");
inline const QString notADatabase = QStringLiteral("اين پرونده پايگاه داده نيست");
inline const QString notExaminees = QStringLiteral("اين پرونده پايگاه داده آزمودني هاي Pelorin نيست");
inline const QString notClinic = QStringLiteral("اين پرونده پايگاه داده مشخصات کلينيک Pelorin نيست");
// %1 is the file's user_version and %2 the highest version this program reads, filled in
// checkOpen. For example, a file at 7 read by a program at 5 gives arg(7).arg(5).
inline const QString newer = QStringLiteral(
    "اين پايگاه داده را نسخه جديدتري از Pelorin ساخته است (نسخه %1؛ اين برنامه تا نسخه %2 را مي خواند)");
inline const QString damaged = QStringLiteral("پايگاه داده آسيب ديده است يا خوانده نمي شود");
inline const QString damagedDetail = QStringLiteral("پايگاه داده آسيب ديده است (%1)");
inline const QString locked
    = QStringLiteral("پايگاه داده در دست برنامه ديگري است. آن برنامه را ببنديد و دوباره امتحان کنيد");
inline const QString readOnlyFile = QStringLiteral(
    "پرونده فقط خواندني است و نتيجه ها در آن ذخيره نمي شوند. اجازه نوشتن را به آن بدهيد و دوباره امتحان کنيد");
// %1 is the folder's absolute path, from checkWritable.
inline const QString readOnlyFolder = QStringLiteral(
    "پوشه پايگاه داده فقط خواندني است و نتيجه ها ذخيره نمي شوند (%1). اجازه نوشتن را بدهيد و دوباره امتحان کنيد");
// %1 is a table name; in noField, %1 is the table and %2 the missing field, from checkOpen.
inline const QString noTable = QStringLiteral("جدول %1 در پايگاه داده نيست");
inline const QString noField = QStringLiteral("فيلد %1.%2 در پايگاه داده نيست");
inline const QString diskFull = QStringLiteral("ديسک پر است؛ جاي خالي درست کنيد و دوباره امتحان کنيد");
inline const QString fileReadOnly = QStringLiteral("اجازه نوشتن در %1 نيست (پرونده يا پوشه فقط خواندني است)");
inline const QString readDenied = QStringLiteral("اجازه خواندن %1 نيست");
inline const QString isFolder = QStringLiteral("%1 پوشه است، نه پرونده");
inline const QString folderNotFound = QStringLiteral("پوشه %1 پيدا نشد");
inline const QString ioError = QStringLiteral("خواندن يا نوشتن روي ديسک انجام نشد");
inline const QString storeFailed = QStringLiteral("ذخيره انجام نشد");
// AnswerLog uses this as the fallback wording when SQLite's error code gives no more specific
// text.
inline const QString readFailed = QStringLiteral("خواندن از پايگاه داده انجام نشد");
// reconnect() writes this without any file or server prefix.
inline const QString notOpen = QStringLiteral("پايگاه داده باز نيست");
// openReadOnly refuses with this when a connection of that name already exists, whether or not it
// is open.
inline const QString alreadyOpen = QStringLiteral("پايگاه داده پيش از اين باز شده است");
inline const QString upgradeFailed = QStringLiteral("به روز کردن ساختار پايگاه داده از نسخه %1 انجام نشد: %2");
inline const QString noUpgradeStep = QStringLiteral("راهي براي به روز کردن ساختار پايگاه داده از نسخه %1 نيست");
inline const QString safetyCopyFailed = QStringLiteral("نسخه پشتيبان پيش از تغيير در %1 ساخته نشد: %2");
inline const QString folderNotMade = QStringLiteral("پوشه %1 ساخته نشد");

// A shared PostgreSQL server instead of the files.
inline const QString serverName = QStringLiteral("سرور پايگاه داده %1:%2، پايگاه داده %3، کاربر %4");
inline const QString serverUnreachable = QStringLiteral(
    "به سرور پايگاه داده وصل نشد. سرور را روشن و در دسترس کنيد، نام کاربر و رمز را بررسي کنيد و دوباره امتحان کنيد");
// reconnect() reports this when reopening the server connection fails.
inline const QString serverLost
    = QStringLiteral("ارتباط با سرور پايگاه داده قطع شد و ذخيره انجام نشد. وقتي سرور در دسترس است دوباره امتحان کنيد");
inline const QString serverDenied = QStringLiteral("کاربر سرور پايگاه داده اجازه اين کار را ندارد");
inline const QString duplicateKey = QStringLiteral("اين کد پيش از اين در پايگاه داده ثبت شده است");
inline const QString noServerDriver = QStringLiteral("راه انداز PostgreSQL براي Qt نصب نيست (بسته libqt6sql6-psql)");
// %1 is where the address was configured; the example shows the expected URL form, with 5432 as
// PostgreSQL's usual port.
inline const QString badServerAddress
    = QStringLiteral("نشاني سرور پايگاه داده در %1 درست نيست؛ شکل درست: postgresql://کاربر:رمز@ميزبان:5432/پايگاه");
inline const QString noNorms = QStringLiteral("جدول هنجارها ساخته نشد: %1");

} // namespace DataTexts
