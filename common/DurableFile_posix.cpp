/*
 * POSIX system calls behind DurableFile, with failures turned into strerror text through fail.
 * flushToDisk pushes Qt's buffer to the descriptor and then fsyncs it. renameIntoPlace uses
 * std::rename, and syncFolder fsyncs the folder that holds the renamed entry.
 */
#include "common/DurableFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace DurableFile {

namespace {

// Returns false in every case so that callers can write `ok || fail(error, errno)`; a null error
// only drops the text.
bool fail(QString *error, int code)
{
    if (error)
        *error = systemErrorText(code);
    return false;
}

} // namespace

void adviseSequential(QFile &file)
{
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

void startWriteback(QFile &file, qint64 offset, qint64 length)
{
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(file.handle(), offset, length, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

bool flushToDisk(QFile &file, QString *error)
{
    // Qt's buffered bytes must reach the descriptor first, or fsync would miss them.
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return ::fsync(file.handle()) == 0 || fail(error, errno);
}

bool flushPathToDisk(const QString &path, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return fail(error, errno);
    const bool synced = ::fsync(fd) == 0;
    // errno is read before close, which could overwrite it.
    const int code = errno;
    ::close(fd);
    return synced || fail(error, code);
}

bool renameIntoPlace(const QString &from, const QString &to, QString *error)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
        || fail(error, errno);
}

// A rename is only durable once the folder's entry is on disk too.
void syncFolder(const QString &dir)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened is skipped silently, since the function reports nothing.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString systemErrorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace DurableFile
