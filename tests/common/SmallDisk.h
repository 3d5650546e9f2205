#pragma once

// A folder on a small file system of its own, for the faults a full or
// read-only disk gives.

#include <QDir>
#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

/// A folder on a file system of its own, to show what a write says when
/// the disk is full or read-only: a tmpfs of \a kilobytes mounted on \a path
/// (made if missing). Mounting needs the right to (root); without it a
/// read-only folder is made by its permissions where those hold, and
/// ready() is false where the fault cannot be made.
class SmallDisk
{
public:
    enum class Kind { Full, ReadOnly };

    SmallDisk(const QString &path, Kind kind, int kilobytes = 64)
        : m_path(QFile::encodeName(path))
    {
        QDir().mkpath(path);
#ifdef Q_OS_LINUX
        const QByteArray size = "size=" + QByteArray::number(kilobytes) + "k";
        const unsigned long flags = kind == Kind::ReadOnly ? MS_RDONLY : 0;
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", flags, size.constData()) == 0;
        // Permissions stop everyone but root.
        if (!m_mounted && kind == Kind::ReadOnly && ::geteuid() != 0)
            m_chmodded = ::chmod(m_path.constData(), 0555) == 0;
#else
        Q_UNUSED(kind);
        Q_UNUSED(kilobytes);
#endif
    }
    ~SmallDisk()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
        if (m_chmodded)
            ::chmod(m_path.constData(), 0755);
#endif
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ready() const
    {
        return m_mounted || m_chmodded;
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
    bool m_chmodded = false;
};
