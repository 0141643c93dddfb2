/*
 * Helpers for the copy tests. They produce reproducible pseudo-random contents from a seed, write
 * and read whole files, create sized files without writing data, and list a folder's entries
 * sorted by name with hidden ones included. TmpfsMount mounts a tmpfs on a folder for its own
 * lifetime and can make it read-only. texts() gathers the text of each recorded message box.
 */
#include "copytestsupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <sys/mount.h>

namespace copytest {

QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    // Whole 32-bit words come from fillRange, and the last 0 to 3 bytes are drawn singly: size 10
    // gives 2 words, or 8 bytes, and then bytes 8 and 9. The same seed and size always give the
    // same bytes.
    const qint64 words = size / 4;
    gen.fillRange(reinterpret_cast<quint32 *>(bytes.data()), words);
    for (qint64 i = words * 4; i < size; ++i)
        bytes[i] = char(gen.bounded(256));
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A failed open gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool makeSparseFile(const QString &path, qint64 size)
{
    QFile f(path);
    // resize sets the length without writing any data.
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

QStringList entriesOf(const QString &folder)
{
    // Lists dot files and system entries too, leaves out "." and "..", and sorts by name.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TmpfsMount::TmpfsMount(const QString &folder, const QByteArray &options)
    : m_folder(QFile::encodeName(folder))
{
    // A failed mount is not reported by an exception; m_mounted stays false, and the destructor
    // then leaves the folder alone.
    m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
}

TmpfsMount::~TmpfsMount()
{
    // MNT_DETACH removes the mount even while files on it are still open.
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool TmpfsMount::remountReadOnly()
{
    // Turns the existing mount read-only in place; the caller must check the result.
    return ::mount("tmpfs", m_folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

QStringList texts(const testkit::MessageBoxRecorder &boxes)
{
    QStringList t;
    // Keeps the boxes' order, so tests can compare sequences.
    for (const rt::MessageBoxRequest &r : boxes.boxes())
        t << r.text;
    return t;
}

} // namespace copytest
