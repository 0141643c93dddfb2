#pragma once

#include "support/messageboxrecorder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Files and mounts for the copy tests.
namespace copytest {

QByteArray randomBytes(qint64 size, quint32 seed);
bool writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);
// A file of `size` zero bytes that takes no room until written.
bool makeSparseFile(const QString &path, qint64 size);
// Every entry of a folder, hidden ones included, by name.
QStringList entriesOf(const QString &folder);

// A tmpfs of its own mounted over a folder while it lives; root only.
class TmpfsMount
{
public:
    TmpfsMount(const QString &folder, const QByteArray &options);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;
    bool mounted() const { return m_mounted; }
    bool remountReadOnly();

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// The texts of the boxes a recorder took, oldest first.
QStringList texts(const testkit::MessageBoxRecorder &boxes);

} // namespace copytest
