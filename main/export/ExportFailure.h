#pragma once

#include <QString>

class QIODevice;

/// What a failed write to \a device means for the user, in Persian: the
/// disk is full, the file is read-only, ... (a file's own failure), else
/// that writing failed.
QString DeviceFailureText(const QIODevice &device);

/// Puts \a message into \a error (when there is one) and returns false.
inline bool ExportFailed(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}
