#include "data/ServerSchema.h"

#include "data/DataTexts.h"
#include "data/SqlFailure.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ServerSchema {

namespace {

// Any number of our own, the same on every seat: seats creating the tables
// at once take turns on it.
constexpr qint64 kCreationLock = 0x50454C4F;

const QString kExaminee = QStringLiteral("Examinee");
const QString kTheme = QStringLiteral("Theme");

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

bool sqlFail(QString *error, const QSqlQuery &q)
{
    return fail(error, SqlFailureText(q.lastError()));
}

bool exec(QSqlQuery &q, const QString &sql, QString *error)
{
    return q.exec(sql) || sqlFail(error, q);
}

bool insertRow(QSqlDatabase db, const Schema::Table &t, const QVariantList &values, QString *error)
{
    QStringList columns, marks;
    for (const QString &f : t.fields) {
        columns << Schema::quoted(f);
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Schema::quoted(t.name), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec() || sqlFail(error, q);
}

bool create(QSqlDatabase db, const QVector<Schema::NormsRow> &norms, QString *error)
{
    QSqlQuery q(db);
    for (const Schema::Table &t : Schema::examineeTables() + Schema::themeTables()) {
        if (!exec(q, ServerSchema::createSql(t), error))
            return false;
    }
    // Code is unique in IDE and Answer (the constraint is their index);
    // the log has many rows per code.
    const Schema::Table log = Schema::answerLog();
    if (!exec(q,
            QStringLiteral("CREATE INDEX %1 ON %2 (\"Code\")")
                .arg(Schema::quoted(log.name + QStringLiteral("_Code")), Schema::quoted(log.name)),
            error))
        return false;
    if (!exec(q,
            QStringLiteral("CREATE TABLE %1 (\"Name\" TEXT PRIMARY KEY, \"Version\" INTEGER NOT NULL)")
                .arg(Schema::quoted(layoutTable())),
            error))
        return false;
    q.prepare(QStringLiteral("INSERT INTO %1 (\"Name\", \"Version\") VALUES (?, ?), (?, ?)")
                  .arg(Schema::quoted(layoutTable())));
    q.addBindValue(kExaminee);
    q.addBindValue(Schema::kSchemaVersion);
    q.addBindValue(kTheme);
    q.addBindValue(Schema::kThemeSchemaVersion);
    if (!q.exec())
        return sqlFail(error, q);
    const Schema::Table ppp = Schema::ppp();
    for (const Schema::NormsRow &row : norms) {
        QVariantList values { row.code };
        for (const QString &v : row.iq + row.percentile)
            values << v;
        if (!insertRow(db, ppp, values, error))
            return false;
    }
    // The profile starts empty, the logo not shown, child mode off.
    const Schema::Table theme = Schema::theme();
    QVariantList values;
    for (const QString &f : theme.fields) {
        if (f == QLatin1String("ChildMode"))
            values << 0;
        else
            values << (f == QLatin1String("Check1") ? QStringLiteral("0") : QString());
    }
    return insertRow(db, theme, values, error);
}

bool checkTables(QSqlDatabase db, const QVector<Schema::Table> &tables, int version, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns "
                             "WHERE table_schema = current_schema() AND table_name = ?"));
    for (const Schema::Table &t : tables) {
        if (t.since > version)
            continue;
        q.bindValue(0, t.name);
        if (!q.exec())
            return sqlFail(error, q);
        QStringList present;
        while (q.next())
            present << q.value(0).toString();
        if (present.isEmpty())
            return fail(error, DataTexts::noTable.arg(t.name));
        for (const QString &f : t.fieldsAt(version)) {
            if (!present.contains(f))
                return fail(error, DataTexts::noField.arg(t.name, f));
        }
    }
    return true;
}

bool checkLayout(
    QSqlDatabase db, const QString &kind, int current, const QVector<Schema::Table> &tables, QString *error)
{
    const int version = layoutVersion(db, kind, error);
    if (version < 0)
        return false;
    if (version > current)
        return fail(error, DataTexts::newer.arg(version).arg(current));
    // No layout change has been made since the server tables came; the
    // first one brings its upgrade step here.
    if (version < current)
        return fail(error, DataTexts::noUpgradeStep.arg(version));
    return checkTables(db, tables, version, error);
}

} // namespace

QString layoutTable()
{
    return QStringLiteral("PelorinLayout");
}

QString createSql(const Schema::Table &t)
{
    QStringList columns { QStringLiteral("rowid BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY") };
    for (const QString &f : t.fields) {
        QString column = Schema::quoted(f) + QLatin1Char(' ')
            + (t.integerFields.contains(f) ? QStringLiteral("BIGINT") : QStringLiteral("TEXT"));
        if (f == QLatin1String("Code") && (t.name == QLatin1String("IDE") || t.name == QLatin1String("Answer")))
            column += QStringLiteral(" UNIQUE");
        columns << column;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Schema::quoted(t.name), columns.join(QStringLiteral(", ")));
}

int layoutVersion(QSqlDatabase db, const QString &kind, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT \"Version\" FROM %1 WHERE \"Name\" = ?").arg(Schema::quoted(layoutTable())));
    q.addBindValue(kind);
    if (!q.exec()) {
        sqlFail(error, q);
        return -1;
    }
    if (!q.next()) {
        fail(error, DataTexts::noTable.arg(kind));
        return -1;
    }
    return q.value(0).toInt();
}

bool ensure(QSqlDatabase db, const QString &normsCsv, QString *error)
{
    if (!db.transaction())
        return fail(error, SqlFailureText(db.lastError()));
    bool ok = false;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?)"));
        q.addBindValue(kCreationLock);
        if (!q.exec()) {
            sqlFail(error, q);
        } else {
            q.prepare(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"));
            q.addBindValue(Schema::quoted(layoutTable()));
            if (!q.exec() || !q.next()) {
                sqlFail(error, q);
            } else {
                const bool present = q.value(0).toBool();
                ok = true;
                if (!present) {
                    QVector<Schema::NormsRow> norms;
                    QString normsError;
                    ok = Schema::readNormsCsv(normsCsv, &norms, &normsError)
                        ? create(db, norms, error)
                        : fail(error, DataTexts::noNorms.arg(normsError));
                }
                ok = ok && checkLayout(db, kExaminee, Schema::kSchemaVersion, Schema::examineeTables(), error)
                    && checkLayout(db, kTheme, Schema::kThemeSchemaVersion, Schema::themeTables(), error);
            }
        }
    }
    if (ok && !db.commit())
        ok = fail(error, SqlFailureText(db.lastError()));
    if (!ok)
        db.rollback();
    return ok;
}

} // namespace ServerSchema
