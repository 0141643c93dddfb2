#pragma once

#include "platform/messagebox.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Files, mounts and message boxes for the copy tests.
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

// A home of its own: settings and data folders for one test.
class Home
{
public:
    Home();
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &name = {}) const;

private:
    QTemporaryDir m_dir;
};

// Records every message box and answers each from a queue (OK when empty).
class Boxes
{
public:
    Boxes();
    ~Boxes();
    Boxes(const Boxes &) = delete;
    Boxes &operator=(const Boxes &) = delete;

    void answerNext(int answer) { m_answers.append(answer); }
    const QList<rt::MessageBoxRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QList<rt::MessageBoxRequest> m_shown;
    QList<int> m_answers;
};

} // namespace copytest
