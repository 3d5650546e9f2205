/*
 * Turns Qt JSON parser codes and file-device failures into the clinic's Persian texts.
 * JsonFaultText maps one QJsonParseError code to a CheckTexts entry. ContentFileFailure passes the
 * device's error string and name to SystemFailureText, then makes sure the result names the file.
 */
#include "test/content/ContentFailure.h"

#include "data/SqlFailure.h"
#include "test/content/CheckTexts.h"

#include <QDir>
#include <QFileDevice>
#include <QJsonParseError>

QString JsonFaultText(const QJsonParseError &error)
{
    switch (error.error) {
    case QJsonParseError::UnterminatedObject:
        return CheckTexts::jsonUnterminatedObject;
    case QJsonParseError::MissingNameSeparator:
        return CheckTexts::jsonMissingColon;
    case QJsonParseError::UnterminatedArray:
        return CheckTexts::jsonUnterminatedArray;
    case QJsonParseError::MissingValueSeparator:
        return CheckTexts::jsonMissingComma;
    case QJsonParseError::IllegalValue:
        return CheckTexts::jsonIllegalValue;
    case QJsonParseError::TerminationByNumber:
    case QJsonParseError::IllegalNumber:
        return CheckTexts::jsonIllegalNumber;
    case QJsonParseError::IllegalEscapeSequence:
        return CheckTexts::jsonIllegalEscape;
    case QJsonParseError::IllegalUTF8String:
        return CheckTexts::jsonIllegalUtf8;
    case QJsonParseError::UnterminatedString:
        return CheckTexts::jsonUnterminatedString;
    case QJsonParseError::MissingObject:
        return CheckTexts::jsonMissingObject;
    case QJsonParseError::DeepNesting:
        return CheckTexts::jsonDeepNesting;
    case QJsonParseError::DocumentTooLarge:
        return CheckTexts::jsonTooLarge;
    case QJsonParseError::GarbageAtEnd:
        return CheckTexts::jsonGarbageAtEnd;
    case QJsonParseError::NoError:
        break;
    }
    // NoError and any unlisted code fall through to the illegal-value text, so a caller always
    // gets some words.
    return CheckTexts::jsonIllegalValue;
}

QString ContentFileFailure(const QFileDevice &file, bool reading)
{
    const QString text = SystemFailureText(file.errorString(), file.fileName(), reading);
    // Some faults (a full disk) are said without the file; name it anyway.
    const QString where = QDir::toNativeSeparators(file.fileName());
    // The path is matched in native form. The two-argument arg fills %1 and %2 in one pass, so a
    // %1 inside the system text is not replaced again.
    return text.contains(where) ? text : CheckTexts::inFile.arg(where, text);
}
