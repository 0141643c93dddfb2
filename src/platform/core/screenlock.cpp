/*
 * Keeps a per-user lock file in the runtime folder, or the temp folder when there is none, held by
 * a playing screen. heldElsewhere probes by taking a fresh lock and releasing it at once.
 */
#include "platform/core/screenlock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

ScreenLock::ScreenLock()
    : m_lock(std::make_unique<QLockFile>(lockPath()))
{
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
}

ScreenLock::~ScreenLock() = default;

bool ScreenLock::acquire()
{
    return m_lock->tryLock(0);
}

bool ScreenLock::heldElsewhere()
{
    ScreenLock probe;
    if (probe.acquire()) {
        probe.m_lock->unlock();
        return false;
    }
    // Other failures, such as a permission or unknown error, count as not held.
    return probe.m_lock->error() == QLockFile::LockFailedError;
}

QString ScreenLock::lockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/quorlix-screen.lock");
}
