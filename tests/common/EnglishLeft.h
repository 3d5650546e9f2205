#pragma once

// Whether a message meant for the clinic still carries English words.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

/// The English words left in \a text once the \a names it may quote
/// (manifest fields, values) and every path or file name are taken out; the
/// format names a clinic meets on its files (JSON, PNG, zip ...) are allowed.
inline QStringList englishLeft(QString text, const QStringList &names = {})
{
    for (const QString &name : names)
        text.remove(name);
    static const QRegularExpression path(QStringLiteral("[^\\s()«»:]*[/.][^\\s()«»:]*"));
    text.remove(path);
    static const QStringList allowed { "JSON", "PNG", "JPEG", "zip", "UTF", "manifest", "json", "png", "jpg" };
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    QStringList left;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (!allowed.contains(w))
            left.append(w);
    }
    return left;
}
