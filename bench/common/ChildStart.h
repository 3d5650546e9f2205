#pragma once

// Timing the start of a separate program: from the moment it is spawned until
// its first window is on screen, plus the processor time it used on the way.
// The program is then ended; its figures are those of a start and nothing
// after it.

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

struct ChildStart
{
    double wallMs = -1; ///< spawn to shown; -1 when it never showed
    double cpuMs = 0; ///< user and system time of the program until it was ended
};

namespace ChildStartDetail {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

inline double cpuOf(const rusage &ru)
{
    return ru.ru_utime.tv_sec * 1e3 + ru.ru_utime.tv_usec / 1e3 + ru.ru_stime.tv_sec * 1e3 + ru.ru_stime.tv_usec / 1e3;
}

/// Ends \a pid and returns the processor time it used.
inline double endChild(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    rusage ru {};
    while (::wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) { }
    return cpuOf(ru);
}

} // namespace ChildStartDetail

/// Spawns \a argv (argv[0] a path) in \a dir with \a setEnv ("NAME=value")
/// added to this process's environment, and waits until \a shown(pid, fd)
/// says the first frame is there; fd reads the program's stdout.
inline ChildStart startChild(const QList<QByteArray> &argv, const QByteArray &dir, const QList<QByteArray> &setEnv,
    const std::function<bool(pid_t, int)> &shown, int timeoutMs = 20000)
{
    using namespace ChildStartDetail;
    QList<QByteArray> envStore;
    for (const QByteArray &s : setEnv) {
        if (!s.isEmpty())
            envStore << s;
    }
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        bool replaced = false;
        for (const QByteArray &s : setEnv)
            replaced = replaced || (!s.isEmpty() && s.startsWith(name));
        if (!replaced)
            envStore << entry;
    }
    std::vector<char *> args, env;
    QList<QByteArray> argStore = argv;
    for (QByteArray &a : argStore)
        args.push_back(a.data());
    args.push_back(nullptr);
    for (QByteArray &e : envStore)
        env.push_back(e.data());
    env.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addchdir_np(&actions, dir.constData());

    ChildStart result;
    pid_t pid = 0;
    const auto t0 = Clock::now();
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    bool seen = false;
    while (!seen && msBetween(t0, Clock::now()) < timeoutMs)
        seen = shown(pid, out[0]);
    if (seen)
        result.wallMs = msBetween(t0, Clock::now());
    result.cpuMs = endChild(pid);
    ::close(out[0]);
    return result;
}

/// A shown() for programs that write "shown" on stdout after their first frame.
inline bool saysShown(pid_t, int fd)
{
    pollfd p { fd, POLLIN, 0 };
    if (::poll(&p, 1, 100) <= 0)
        return false;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    return n > 0 && std::memchr(buffer, '\n', size_t(n));
}
