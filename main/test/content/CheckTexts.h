/*
 * Holds the Persian fault texts that the content checks and loaders fill with QString::arg and
 * hand to the clinic. Each %n is filled in order, by chained arg calls or by one multi-argument
 * arg. The norms texts take the place built by normsCell as their %1. The json texts are picked by
 * JsonFaultText from the parser's error code. Texts that begin with manifest.json or a %1 file
 * name carry their own place; others, such as badJson and notObject, get it from inFile.
 */
#pragma once

#include <QString>

/// The faults the content checks report, shown to the clinic as they stand.
/// A place comes first ("<file>: سوال 7: گزينه 2: ..."); the manifest's
/// own field names (picture2x, answerForm ...) stay as the file spells them.
namespace CheckTexts {

inline const QString item = QStringLiteral("سوال %1");
inline const QString itemEntry = QStringLiteral("سوال رديف %1");
inline const QString option = QStringLiteral("گزينه %1");

inline const QString wholeNumber = QStringLiteral("بايد عدد صحيح باشد");
inline const QString rectangle = QStringLiteral("بايد [چپ، بالا، پهنا، بلندي] باشد");
inline const QString rectangleValues = QStringLiteral("مکان بايد صفر يا بيشتر و اندازه بيشتر از صفر باشد");
inline const QString pictureMissing = QStringLiteral("تصوير %1 پيدا نشد");
inline const QString pictureUnreadable = QStringLiteral("تصوير %1 خوانده نمي شود (%2)");
// %1 is the picture's name in the pack. checkPictures also searches earlier faults for this filled
// text, so each picture is reported only once.
inline const QString pictureCut = QStringLiteral("تصوير %1 کامل خوانده نمي شود (ناقص يا آسيب ديده است)");
inline const QString pictureSize = QStringLiteral("تصوير %1 %2 x %3 پيکسل است، بايد %4 x %5 باشد");
inline const QString sixOptions = QStringLiteral("بايد 6 گزينه داشته باشد");
inline const QString topRange = QStringLiteral("بالاي %1 خارج از %2 تا %3");
inline const QString widthRange = QStringLiteral("پهناي %1 خارج از %2 تا %3");
inline const QString heightRange = QStringLiteral("بلندي %1 خارج از %2 تا %3");
inline const QString rightEdge = QStringLiteral("لبه راست %1 از %2 فراتر است");
inline const QString bottomEdge = QStringLiteral("لبه پايين %1 از %2 فراتر است");
inline const QString order = QStringLiteral("بايد در سمت راست گزينه %1 باشد");
inline const QString overlaps = QStringLiteral("با گزينه %1 همپوشاني دارد");
// takeManifest uses this when the bytes parse but the top-level value is not an object.
inline const QString notObject = QStringLiteral("بايد يک شيء JSON باشد");
inline const QString numberRange = QStringLiteral("شماره %1 خارج از 1 تا 36");
inline const QString numberTwice = QStringLiteral("شماره سوال %1 دو بار آمده است");
inline const QString keyRange = QStringLiteral("کليد %1 خارج از 1 تا 6");
inline const QString noPicture = QStringLiteral("picture نام تصوير را ندارد");
inline const QString noPicture2x = QStringLiteral("picture2x بايد نام يک فايل باشد");
inline const QString cannotOpen = QStringLiteral("باز نمي شود (%1)");
// %1 is the parser's offset and %2 the text from JsonFaultText; takeManifest then puts the file in
// front with inFile.
inline const QString badJson = QStringLiteral("در جاي %1 JSON معتبر نيست (%2)");
inline const QString versionUnsupported = QStringLiteral("%1 پشتيباني نمي شود (بايد 1 باشد)");
inline const QString itemCount = QStringLiteral("بايد 36 سوال داشته باشد، %1 سوال دارد");
inline const QString missing = QStringLiteral("نيامده است");
inline const QString boxCount = QStringLiteral("بايد 36 مستطيل داشته باشد");
inline const QString reliabilityMap = QStringLiteral("بايد براي هر سن يک عدد بدهد");
inline const QString reliabilityAge = QStringLiteral("سن به سال کامل نيست");
inline const QString reliabilityValue = QStringLiteral("بايد عددي بين 0 و 1 باشد");

// %1 is one of name, contentVersion, created or norms, as given by checkFields.
inline const QString fieldMissing = QStringLiteral("manifest.json: %1 نيامده است");
// %1 is a name from the manifest that contains .. or is absolute.
inline const QString outsidePack = QStringLiteral("manifest.json: %1 بيرون از بسته است");
// %1 is a name the pack's file map lacks: it may be absent from the folder, unopenable there, or
// absent from the archive.
inline const QString fileMissing = QStringLiteral("%1: فايل در بسته نيست");
// %1 is the reason extractTo gave; it is empty when the temporary folder could not be made.
inline const QString cannotUnpack = QStringLiteral("براي بررسي باز نمي شود: %1");

// %1 is the expected header row joined with commas.
inline const QString normsHeader = QStringLiteral("نرم ها: سطر عنوان بايد %1 باشد");
inline const QString normsRawNotNumber = QStringLiteral("نرم ها: سطر %1: نمره خام «%2» عدد نيست");
inline const QString normsRawTwice = QStringLiteral("نرم ها: نمره خام %1 دو بار آمده است");
inline const QString normsRowSize = QStringLiteral("نرم ها: نمره خام %1: %2 مقدار دارد، بايد %3 باشد");
// Filled with the raw score and the column's header name, this becomes the %1 of the cell texts
// below.
inline const QString normsCell = QStringLiteral("نرم ها: نمره خام %1، ستون %2");
inline const QString normsNotNumber = QStringLiteral("%1: «%2» عدد نيست");
// %2 is the value, and %3 and %4 are the bounds: 20 to 160 for IQ columns, 1 to 99 for percentile
// columns.
inline const QString normsRange = QStringLiteral("%1: %2 خارج از %3 تا %4");
inline const QString normsRawMissing = QStringLiteral("نرم ها: نمره خام %1 نيامده است");
// %2 is this cell's value, %3 the same column one raw score lower, and %4 that lower raw score.
inline const QString normsFalls = QStringLiteral("%1: %2 از %3 در نمره خام %4 کمتر است");
// %2 is this IQ, %3 the IQ in the column to its left, and %4 that column's header.
inline const QString normsRisesWithAge = QStringLiteral("%1: هوشبهر %2 از %3 در سن %4 بيشتر است");
// %2 is the percentile, %3 the IQ six columns left, and %4 normalPercentile of that IQ to one
// decimal, e.g. 84.1 for IQ 115.
inline const QString normsPercentile = QStringLiteral("%1: رتبه درصدي %2 با هوشبهر %3 نمي خواند (زير منحني بهنجار %4)");

// Why a picture cannot be read (the reader's own words are English).
inline const QString pictureFormat = QStringLiteral("قالب آن شناخته نيست، بايد PNG يا JPEG باشد");
inline const QString pictureData = QStringLiteral("داده هاي آن آسيب ديده است");
inline const QString pictureNoData = QStringLiteral("خالي است يا داده اي ندارد");

// What is wrong in a JSON file.
inline const QString jsonUnterminatedObject = QStringLiteral("آکولاد «}» بسته نشده است");
inline const QString jsonMissingColon = QStringLiteral("«:» پس از نام نيامده است");
inline const QString jsonUnterminatedArray = QStringLiteral("کروشه «]» بسته نشده است");
inline const QString jsonMissingComma = QStringLiteral("«,» ميان مقدارها نيامده است");
// JsonFaultText also returns this for any parser code it does not map.
inline const QString jsonIllegalValue = QStringLiteral("مقدار نادرست است");
// Covers both TerminationByNumber and IllegalNumber.
inline const QString jsonIllegalNumber = QStringLiteral("عدد نادرست است");
inline const QString jsonIllegalEscape = QStringLiteral("نويسه «\\» نادرست به کار رفته است");
inline const QString jsonIllegalUtf8 = QStringLiteral("متن UTF-8 معتبر نيست");
inline const QString jsonUnterminatedString = QStringLiteral("گيومه «\"» بسته نشده است");
inline const QString jsonMissingObject = QStringLiteral("شيء JSON نيامده است");
inline const QString jsonDeepNesting = QStringLiteral("تودرتويي بيش از اندازه است");
inline const QString jsonTooLarge = QStringLiteral("فايل بيش از اندازه بزرگ است");
inline const QString jsonGarbageAtEnd = QStringLiteral("پس از پايان JSON چيزهاي اضافه آمده است");

/// A fault in a file that the fault's words do not name: "<file>: <fault>".
inline const QString inFile = QStringLiteral("%1: %2");

} // namespace CheckTexts
