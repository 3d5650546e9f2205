#pragma once

#include "data/Schema.h"

#include <QSqlDatabase>
#include <QString>

/// The tables of both files on a shared PostgreSQL server: the same names
/// and fields, a hidden identity column `rowid` first (what the files'
/// rowid is), Code unique in IDE and Answer, and the layout versions in
/// the table "PelorinLayout" instead of user_version.
namespace ServerSchema {

/// The table holding one row per file kind ("Examinee", "Theme") with its
/// layout version.
QString layoutTable();

/// The CREATE TABLE statement of \a t on the server.
QString createSql(const Schema::Table &t);

/// Makes sure \a db holds every table of both files at this program's
/// layouts, in one transaction: an empty database gets them, with the norms
/// from \a normsCsv and the clinic profile's one row; seats starting at once
/// wait for each other. A server whose layout is newer than this program
/// (or lacks a table or field) is refused with \a error in the user's words.
bool ensure(QSqlDatabase db, const QString &normsCsv, QString *error);

/// The layout version of \a kind ("Examinee" / "Theme") on the server; -1
/// when it cannot be read.
int layoutVersion(QSqlDatabase db, const QString &kind, QString *error = nullptr);

} // namespace ServerSchema
