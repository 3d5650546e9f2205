#pragma once

#include "data/RequiredDetails.h"

#include <QString>

/// What the two panels that take an examinee's details say when a required
/// one is missing.
namespace RequiredTexts {

inline const QString missingCode = QStringLiteral("کد آزمودني را وارد کنيد");
inline const QString missingFirstName = QStringLiteral("نام آزمودني را وارد کنيد");
inline const QString missingLastName = QStringLiteral("نام خانوادگي آزمودني را وارد کنيد");
inline const QString missingSex = QStringLiteral("جنسيت آزمودني را مشخص کنيد");
inline const QString missingAge = QStringLiteral("سن آزمودني را وارد کنيد");
inline const QString missingGroup = QStringLiteral("گروه را مشخص کنيد");
inline const QString missingEducation = QStringLiteral("ميزان تحصيلات آزمودني را وارد کنيد");

/// The notice for a missing \a detail.
inline QString notice(RequiredDetail detail)
{
    switch (detail) {
    case RequiredDetail::Code:
        return missingCode;
    case RequiredDetail::FirstName:
        return missingFirstName;
    case RequiredDetail::LastName:
        return missingLastName;
    case RequiredDetail::Sex:
        return missingSex;
    case RequiredDetail::Age:
        return missingAge;
    case RequiredDetail::Group:
        return missingGroup;
    case RequiredDetail::Education:
        return missingEducation;
    }
    return QString();
}

} // namespace RequiredTexts
