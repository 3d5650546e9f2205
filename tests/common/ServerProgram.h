#pragma once

// A portable program folder whose database is a server: the address in
// PELORIN_DATABASE_URL, the shipped content as its content folder (the
// server's tables are made with its norms at first use).

#include "data/AppPaths.h"
#include "data/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

struct ServerProgram
{
    QTemporaryDir dir;

    explicit ServerProgram(const QString &url)
    {
        AppPaths::setProgramDir(dir.path());
        QFile marker(AppPaths::portableMarker());
        if (!marker.open(QIODevice::WriteOnly)
            || !QFile::link(QStringLiteral(PELORIN_CONTENT_DIR), AppPaths::contentDir()))
            qFatal("fixture: cannot lay out %s", qPrintable(dir.path()));
        qputenv("PELORIN_DATABASE_URL", url.toUtf8());
    }
    ~ServerProgram()
    {
        Database::closeAll();
        qunsetenv("PELORIN_DATABASE_URL");
        AppPaths::setProgramDir(QString());
    }
    bool openAll(QString *error = nullptr)
    {
        QString e;
        const bool ok = Database::open(Database::File::Examinee, &e) && Database::open(Database::File::Theme, &e);
        if (error)
            *error = e;
        return ok;
    }
};

/// Another seat: \a work runs on a thread of its own, so it has connections
/// of its own, closed when it ends.
inline QThread *startSeat(std::function<void()> work)
{
    QThread *thread = QThread::create([work] {
        work();
        Database::closeAll();
    });
    thread->start();
    return thread;
}
