#pragma once

/// Loads the system's font configuration on a worker thread while the
/// application connects to the display, so that the first text laid out
/// does not wait for it. Made at the top of main(); does nothing where there
/// is no fontconfig.
class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    /// Waits for the worker, if one runs. Called before the font database is
    /// first read, so the configuration is not loaded twice at once.
    static void wait();
};
