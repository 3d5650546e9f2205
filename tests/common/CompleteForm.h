#pragma once

// A registration form with every required field filled in.

#include "mainwindow/registration/RegistrationForm.h"

inline RegistrationForm completeForm(const QString &code)
{
    RegistrationForm f;
    f.code = code;
    f.firstName = QStringLiteral("سارا");
    f.lastName = QStringLiteral("کريمي");
    f.sex = QStringLiteral("دختر");
    f.age = QStringLiteral("6");
    f.education = QStringLiteral("پيش دبستاني");
    f.group = QStringLiteral("B");
    return f;
}
