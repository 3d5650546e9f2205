#pragma once

#include <QByteArray>
#include <QFile>

#include <algorithm>

/// The middle of a run's figures; 0 for none.
template <typename Figures> double median(Figures v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// The machine's load averages (1, 5, 15 minutes) as the kernel gives them:
/// every figure is printed with the load it was measured under.
inline QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}
