#pragma once

// An examinee's Answer row with three logged clicks, and counts of a code's
// rows, read the same way from a file or a server.

#include "data/AnswerLog.h"
#include "data/Database.h"
#include "data/RecordSource.h"

#include <QSqlQuery>
#include <QTest>

inline void addAnswerRow(const QString &code)
{
    RecordSource s;
    QVERIFY(s.open(Database::File::Examinee, QStringLiteral("Answer")));
    s.addNew();
    s.setField(QStringLiteral("Code"), code);
    QVERIFY(s.update());
    QString error;
    for (int item : { 1, 2, 1 })
        QVERIFY2(AnswerLog::append(Database::connection(Database::File::Examinee), code,
                     { item, 3, 900, QDateTime::currentDateTime() }, &error),
            qPrintable(error));
}

inline int count(const char *table, const QString &code)
{
    QSqlQuery q(Database::connection(Database::File::Examinee));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Code\" = ?").arg(QLatin1String(table)));
    q.addBindValue(code);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}
