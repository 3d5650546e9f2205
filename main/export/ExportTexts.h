#pragma once

#include <QString>

// The Persian variable and value labels of an exported file (the labels of
// the fields the records window shows are its column captions), and what a
// failed export tells the user.
namespace ExportTexts {

inline const QString code = QStringLiteral("كدآزمودني");
inline const QString fName = QStringLiteral("نام");
inline const QString lName = QStringLiteral("نام خانوادگي");
inline const QString jens = QStringLiteral("جنسيت");
inline const QString sen = QStringLiteral("سن");
inline const QString ageMonths = QStringLiteral("سن به ماه");
inline const QString tahsil = QStringLiteral("تحصيلات");
inline const QString group = QStringLiteral("گروه");
inline const QString dateEjra = QStringLiteral("تاريخ اجرا");
inline const QString dateTavalod = QStringLiteral("تاريخ تولد");
inline const QString azmayande = QStringLiteral("آزمونگر");
inline const QString nKham = QStringLiteral("نمره خام");
inline const QString hooshbahr = QStringLiteral("هوشبهر");
inline const QString rDarsadi = QStringLiteral("رتبه درصدي");
inline const QString classification = QStringLiteral("طبقه بندي هوشبهر");
inline const QString classificationEn = QStringLiteral("طبقه بندي هوشبهر (انگليسي)");
/// "پاسخ سؤال 7": the stored answer of item 7.
inline const QString answer = QStringLiteral("پاسخ سؤال %1");
/// "درستي پاسخ سؤال 7": 1 where the answer of item 7 is correct.
inline const QString correct = QStringLiteral("درستي پاسخ سؤال %1");
/// "زمان پاسخ سؤال 7 (ثانيه)": seconds to the final answer of item 7.
inline const QString seconds = QStringLiteral("زمان پاسخ سؤال %1 (ثانيه)");

inline const QString boy = QStringLiteral("پسر");
inline const QString girl = QStringLiteral("دختر");
inline const QString right = QStringLiteral("درست");
inline const QString wrong = QStringLiteral("نادرست");

// Each failure follows the file's name ("list.xlsx: ...").
inline const QString noFileName = QStringLiteral("نام پرونده داده نشده است");
inline const QString isFolder = QStringLiteral("اين نام يک پوشه است، نه پرونده");
inline const QString unknownType = QStringLiteral("پسوند نام پرونده بايد xlsx يا sav يا csv باشد");
inline const QString noFolder = QStringLiteral("پوشه %1 پيدا نشد");
inline const QString notReplaced = QStringLiteral("پرونده قبلي با خروجي جايگزين نشد: %1");
inline const QString xlsxTooManyRows
    = QStringLiteral("Excel در يک برگه بيش از %1 آزمودني نمي پذيرد؛ فهرست را با جستجو کوتاه تر کنيد يا آن را "
                     "CSV يا SPSS ذخيره کنيد");
inline const QString xlsxTooLarge = QStringLiteral(
    "فهرست براي يک پرونده Excel بزرگ تر از 4 گيگابايت مي شود؛ آن را با جستجو کوتاه تر کنيد يا CSV يا SPSS ذخيره کنيد");
/// Column, row, most characters.
inline const QString xlsxTextTooLong
    = QStringLiteral("مقدار %1 در رديف %2 بيش از %3 نويسه دارد و در يک خانه Excel جا نمي شود");
/// Column, most bytes.
inline const QString savTextTooLong = QStringLiteral("يک مقدار %1 بيش از %2 بايت دارد و در SPSS جا نمي شود");
inline const QString savFailed = QStringLiteral("پرونده SPSS ساخته نشد (خطاي شماره %1 در نوشتن آن)");
inline const QString logUnreadable = QStringLiteral("زمان هاي پاسخ از پايگاه داده خوانده نشد: %1");

/// pelorin-export's own words about its command line, in English like its
/// usage; what goes wrong with the files is said in the texts above.
namespace Tool {
inline const QString usage
    = QStringLiteral("Usage: pelorin-export [--db FILE] [--code CODE] [--format csv|xlsx|sav] -o OUTPUT\n"
                     "Writes the examinees with their results and answers to OUTPUT.\n"
                     "  --db FILE       the examinee database (default: DBres.mdb in the program folder)\n"
                     "  --code CODE     only the examinee with this code (exactly as stored)\n"
                     "  --format F      csv, xlsx or sav (default: OUTPUT's extension)\n"
                     "  -o, --output F  the file to write; it is replaced only once complete\n"
                     "  -h, --help      this text\n"
                     "Exit status: 0 written, 1 no examinee with that code, 2 any other failure.\n");
inline const QString prefix = QStringLiteral("pelorin-export: ");
inline const QString seeHelp = QStringLiteral("%1 (see --help)");
inline const QString strayArgument = QStringLiteral("unexpected argument %1 (see --help)");
inline const QString givenTwice = QStringLiteral("--%1 given twice");
inline const QString noOutput = QStringLiteral("no output file (-o OUTPUT, see --help)");
inline const QString unknownFormat = QStringLiteral("unknown format %1 (csv, xlsx or sav)");
inline const QString noExtension = QStringLiteral("%1: no known extension, give --format csv|xlsx|sav");
inline const QString noSuchCode = QStringLiteral("no examinee with code %1");
} // namespace Tool

} // namespace ExportTexts
