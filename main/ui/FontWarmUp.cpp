#include "ui/FontWarmUp.h"

#include <mutex>
#include <thread>

#if defined(__unix__)
#include <dlfcn.h>
#endif

namespace {
std::mutex guard;
std::thread worker;
} // namespace

FontWarmUp::FontWarmUp()
{
#if defined(__unix__)
    // Qt's font database starts with FcInit(); a later call finds the
    // configuration loaded. Looked up rather than linked: fontconfig comes
    // with Qt's platform libraries.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
    const std::lock_guard<std::mutex> lock(guard);
    if (init && !worker.joinable())
        worker = std::thread([init] { init(); });
#endif
}

FontWarmUp::~FontWarmUp()
{
    wait();
}

void FontWarmUp::wait()
{
    const std::lock_guard<std::mutex> lock(guard);
    if (worker.joinable())
        worker.join();
}
