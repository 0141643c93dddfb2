#pragma once

#include <QString>

#include <memory>

class QLockFile;

// A per-user lock that a running playback screen holds, so that a second
// start can tell one is running where no X display shows its window.
class ScreenLock
{
public:
    // The title of a running screen saver's window, by which a second start
    // tells that one runs (the guard's cover carries it too).
    static inline const QString WindowCaption = QStringLiteral("Screen Saver Main Form");

    ScreenLock();
    ~ScreenLock();
    ScreenLock(const ScreenLock &) = delete;
    ScreenLock &operator=(const ScreenLock &) = delete;

    // Takes the lock; false when another live process holds it.
    bool acquire();

    // True when another live process holds the lock.
    static bool heldElsewhere();
    static QString lockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
};
