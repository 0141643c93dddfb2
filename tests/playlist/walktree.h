#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <initializer_list>

#include <sys/types.h>

// A folder tree made for a test in a new folder under /tmp that every user
// may enter. Entries are paths below the root, as bytes:
//   "A/"        a folder
//   "A/x.mpg"   an empty file (its folders are made as needed)
//   "L -> A"    a symbolic link to "A", as written
// Everything is removed again when the tree goes, whatever its names and
// permissions (Qt's own removal passes over names that are not UTF-8).
class WalkTree
{
public:
    WalkTree();
    ~WalkTree();
    WalkTree(const WalkTree &) = delete;
    WalkTree &operator=(const WalkTree &) = delete;

    bool isValid() const { return !m_root.isEmpty(); }
    QString path() const;
    // The full path of an entry, as the walk gives it.
    QString pathOf(const QByteArray &entry) const;
    QStringList pathsOf(std::initializer_list<QByteArray> entries) const;

    bool add(const QByteArray &entry);
    bool add(std::initializer_list<QByteArray> entries);
    bool setMode(const QByteArray &entry, mode_t mode);

private:
    QByteArray m_root;
};

// Whether this process is a test's child run as the user "nobody".
bool runsAsNobodyChild();
// For a test run as root: runs `testFunction` of this test program again as
// the user "nobody" (who, unlike root, cannot read a folder without
// permission), with `extra` added to its environment. Returns its exit
// status; its output goes to `output`.
int runTestAsNobody(const QString &testFunction, const QProcessEnvironment &extra, QByteArray *output);
