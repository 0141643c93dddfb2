#include "settings/settingsstore.h"

#include "settings/inidocument.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <ctime>
#include <optional>

namespace {

// How long after a file's change its time stamp may still be shared by a
// further change (file systems with coarse time stamps, a clock a tick
// behind). Within it, an unchanged stat does not prove unchanged content.
constexpr qint64 RacyWindowNs = 2'000'000'000;

// A writer waits this long for another start to finish its write.
constexpr int LockTimeoutMs = 10'000;

qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// What stat tells about a file; equal identities mean the same content,
// unless the change came within the racy window.
struct FileIdentity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;

    bool operator==(const FileIdentity &) const = default;

    static FileIdentity of(const struct stat &st)
    {
        return {true, st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    }
};

FileIdentity identityOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return FileIdentity::of(st);
}

// The file's bytes and the identity of what was read; nothing when it
// exists but cannot be read.
std::optional<QByteArray> readFile(const QString &path, FileIdentity *identity)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *identity = {};
        if (file.exists())
            return std::nullopt;
        return QByteArray();
    }
    struct stat st{};
    if (::fstat(file.handle(), &st) != 0)
        return std::nullopt;
    *identity = FileIdentity::of(st);
    return file.readAll();
}

// The last content seen of one settings file. Reads stat the file and parse
// it again only when it changed.
struct CachedFile
{
    FileIdentity identity;
    qint64 verifiedAtNs = 0; // when the bytes were last known to match the file
    QByteArray bytes;
    IniDocument document;

    void refresh(const QString &path)
    {
        const FileIdentity now = identityOf(path);
        if (now == identity && (!now.exists || verifiedAtNs - now.mtimeNs > RacyWindowNs))
            return;
        const qint64 readAt = nowNs();
        FileIdentity read;
        const std::optional<QByteArray> content = readFile(path, &read);
        if (content && *content == bytes && read.exists == identity.exists) {
            identity = read;
            verifiedAtNs = readAt;
            return;
        }
        // A file that cannot be read gives no keys, as a missing one.
        take(content.value_or(QByteArray()), read, readAt);
    }

    void take(const QByteArray &content, const FileIdentity &read, qint64 readAt)
    {
        identity = read;
        verifiedAtNs = readAt;
        bytes = content;
        document = IniDocument(bytes);
    }
};

// Settings are read from the user-interface thread, but nothing stops
// another thread from asking.
QMutex cacheMutex;

QHash<QString, CachedFile> &cachedFiles()
{
    static QHash<QString, CachedFile> files;
    return files;
}

CachedFile &cacheFor(const QString &path)
{
    return cachedFiles()[path];
}

} // namespace

QString userConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quorlix");
}

QString settingsFilePath(const QString &application)
{
    return userConfigFolder() + u'/' + application + QStringLiteral(".ini");
}

QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &defaultValue)
{
    const QString path = settingsFilePath(application);
    QMutexLocker locker(&cacheMutex);
    CachedFile &cached = cacheFor(path);
    cached.refresh(path);
    return cached.document.value(section, key).value_or(defaultValue);
}

void SaveSetting(const QString &application, const QString &section, const QString &key,
                 const QString &value)
{
    const QString path = settingsFilePath(application);
    QMutexLocker locker(&cacheMutex);
    CachedFile &cached = cacheFor(path);
    // A value that is already stored leaves the file untouched.
    cached.refresh(path);
    if (cached.document.value(section, key) == value)
        return;

    // A value that cannot reach the disk is not kept in memory either, so
    // reads never show what another start of the program cannot see.
    if (!QDir().mkpath(userConfigFolder()))
        return;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(LockTimeoutMs))
        return;
    // Read again under the lock: another start may have written meanwhile.
    const qint64 readAt = nowNs();
    FileIdentity read;
    const std::optional<QByteArray> content = readFile(path, &read);
    if (!content)
        return; // never replace a file whose keys could not be read
    IniDocument document(*content);
    if (!document.setValue(section, key, value)) {
        cached.take(*content, read, readAt);
        return;
    }
    const QByteArray bytes = document.toBytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    const qint64 writtenAt = nowNs();
    cached.take(bytes, identityOf(path), writtenAt);
}

void forgetOpenStoresForTests()
{
    QMutexLocker locker(&cacheMutex);
    cachedFiles().clear();
}
