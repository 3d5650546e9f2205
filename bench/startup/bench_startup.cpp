// Start-up time: the built program Pelorin from spawn until its main window is
// mapped on the X server, against the empty Qt Widgets program
// bench_emptywindow timed the same way in the same run, runs alternated.
// Both are separate programs: the anchor pays only what any Qt program pays.
//
// Pelorin starts over a data folder holding 10 and one holding 100,000
// examinees; the first start of each is cold (the database file dropped from
// the page cache before it), the later ones warm. Processor time is printed
// beside the wall time: other work on the machine inflates it far less.
//
//   xvfb-run -a bench_startup [runs]      (needs an X server)

#include "BenchFolder.h"
#include "ChildStart.h"
#include "bench/common/Stats.h"
#include "data/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <vector>

namespace {

constexpr const char *kPidAtom = "_NET_WM_PID";

/// Says when a top-level window of a given process is mapped: every map
/// under the root window is announced to us, and the window's _NET_WM_PID
/// (set by Qt) names its process.
class MapWatch
{
public:
    MapWatch()
    {
        int screenNumber = 0;
        m_connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, it.data->root, XCB_CW_EVENT_MASK, &mask);
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(kPidAtom)), kPidAtom), nullptr);
        m_pidAtom = atom ? atom->atom : XCB_NONE;
        free(atom);
        xcb_flush(m_connection);
    }
    ~MapWatch()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    bool ok() const { return m_connection && !xcb_connection_has_error(m_connection) && m_pidAtom != XCB_NONE; }

    bool operator()(pid_t pid, int)
    {
        pollfd p { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
        ::poll(&p, 1, 100);
        bool mapped = false;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                mapped = mapped || ownerOf(reinterpret_cast<xcb_map_notify_event_t *>(event)->window) == pid;
            free(event);
        }
        return mapped;
    }

private:
    pid_t ownerOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t owner = 0;
        if (reply && xcb_get_property_value_length(reply) == 4)
            owner = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(reply)));
        free(reply);
        return owner;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_atom_t m_pidAtom = XCB_NONE;
};

/// A per-user data folder ($XDG_DATA_HOME/Pelorin) made from the templates,
/// with \a examinees examinees in its "DBres.mdb".
struct DataHome
{
    QTemporaryDir home;
    QString database;

    explicit DataHome(int examinees)
    {
        const QString data = QDir(home.path()).filePath(QStringLiteral("Pelorin"));
        AppPaths::setProgramDir(QStringLiteral(PELORIN_PROGRAM_DIR));
        AppPaths::setDataDir(data);
        DataFolder::Result result;
        QString error;
        if (!QDir().mkpath(data) || !DataFolder::fillFromTemplates(AppPaths::templatesDir(), data, &result, &error)) {
            std::fprintf(stderr, "data folder: %s\n", qPrintable(error));
            std::exit(1);
        }
        BenchFolder::fill(examinees);
        Database::closeAll();
        database = AppPaths::examineeDatabase();
    }
    QByteArray env() const { return "XDG_DATA_HOME=" + QFile::encodeName(home.path()); }

    /// Drops the database file from the page cache, as after a reboot.
    void dropFromCache() const
    {
        const int fd = ::open(QFile::encodeName(database).constData(), O_RDONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
};

struct Series
{
    Series(const char *name, const QByteArray &program, const DataHome *data)
        : name(name)
        , argv { program }
        , data(data)
    {
    }
    const char *name;
    QList<QByteArray> argv;
    const DataHome *data = nullptr;
    double cold = 0;
    std::vector<double> warm, cpu;

    double warmMs() const { return median(warm); }
    double cpuMs() const { return median(cpu); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(2, atoi(argv[1])) : 15;
    MapWatch mapped;
    if (!mapped.ok()) {
        std::fprintf(stderr, "bench_startup needs an X server: run it under xvfb-run -a\n");
        return 2;
    }
    const QByteArray pelorin = PELORIN_PROGRAM_DIR "/Pelorin";
    const QByteArray anchor
        = QFile::encodeName(QCoreApplication::applicationDirPath()) + "/../anchor/bench_emptywindow";
    if (!QFile::exists(QString::fromLocal8Bit(anchor))) {
        std::fprintf(stderr, "%s is missing: build the target bench_emptywindow\n", anchor.constData());
        return 1;
    }
    const DataHome ten(10), many(100000);
    auto watch = [&](pid_t pid, int fd) { return mapped(pid, fd); };

    // The very first start of a user: the data folder made from the templates.
    QTemporaryDir fresh;
    const ChildStart first
        = startChild({ pelorin }, "/tmp", { "XDG_DATA_HOME=" + QFile::encodeName(fresh.path()) }, watch);

    Series series[] = { { "empty Qt window (bench_emptywindow)", anchor, nullptr },
        { "Pelorin, 10 examinees", pelorin, &ten }, { "Pelorin, 100,000 examinees", pelorin, &many } };
    const QByteArray loadBefore = loadAverage();
    for (int run = 0; run < runs; ++run) {
        for (Series &s : series) {
            if (run == 0 && s.data)
                s.data->dropFromCache();
            const ChildStart c = startChild(s.argv, "/tmp", { s.data ? s.data->env() : QByteArray() }, watch);
            if (c.wallMs < 0) {
                std::fprintf(stderr, "%s: no window mapped\n", s.name);
                return 1;
            }
            if (run == 0) {
                s.cold = c.wallMs;
            } else {
                s.warm.push_back(c.wallMs);
                s.cpu.push_back(c.cpuMs);
            }
        }
    }
    std::printf("start until the first window is mapped; %d runs alternated, load before %s, after %s\n", runs,
        loadBefore.constData(), loadAverage().constData());
    for (const Series &s : series)
        std::printf("  %-38s cold %7.1f ms, warm median %7.1f ms, processor time median %7.1f ms\n", s.name, s.cold,
            s.warmMs(), s.cpuMs());
    std::printf("  first start of a user, data folder made from the templates: %.1f ms\n", first.wallMs);
    const Series &e = series[0], &p10 = series[1], &p100k = series[2];
    std::printf("  ratio Pelorin / empty window: warm %.2f, cold %.2f, processor time %.2f (target <= 1.5, aim 1.3)\n",
        p10.warmMs() / e.warmMs(), p10.cold / e.cold, p10.cpuMs() / e.cpuMs());
    std::printf("  ratio 100,000 / 10 examinees: warm %.2f, cold %.2f, processor time %.2f (target <= 1.2)\n",
        p100k.warmMs() / p10.warmMs(), p100k.cold / p10.cold, p100k.cpuMs() / p10.cpuMs());
    return 0;
}
