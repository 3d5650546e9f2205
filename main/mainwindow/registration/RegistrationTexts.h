#pragma once

#include <QString>

/// The texts of registration and of starting a test by code.
namespace RegistrationTexts {

// The notices for missing details are shared with the records window's
// edit panel: ui/RequiredTexts.h.
inline const QString duplicateCode = QStringLiteral("فردديگري با اين کد ثبت شده");

inline const QString startPrompt = QStringLiteral(" Plese Insert Code ");
inline const QString startTitle = QStringLiteral("Enter Code ");
inline const QString startEmptyCode = QStringLiteral("شما بايد شماره آزمودني مورد نظر را وارد كنيد");
/// Asked before a test over answers already stored: code, then full name.
inline const QString startRetestQuestion
    = QStringLiteral("آزمودني %1 (%2) پيش از اين به سؤال ها پاسخ داده است. با آزمون دوباره، پاسخ هاي قبلي او "
                     "عوض مي شوند. آزمون دوباره انجام شود؟");

inline const QString startUnknownCode = QStringLiteral("فردي با اين مشخصات وجود ندارد");

} // namespace RegistrationTexts
