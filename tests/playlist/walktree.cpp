/*
 * Builds throwaway folder trees for walk tests, and reruns a test function as an unprivileged
 * user. The constructor makes the root. add() creates folders, empty files and symbolic links
 * below it, joining each entry as raw bytes onto m_root, so names need not be valid UTF-8.
 * setMode() can then close folders off. The destructor walks the tree twice with nftw: once to
 * reopen every folder, then bottom-up to remove everything. runTestAsNobody re-executes this
 * binary through setpriv and marks the child with an environment variable that runsAsNobodyChild
 * reads.
 */
#include "walktree.h"

#include "platform/core/filenamebytes.h"

#include <QCoreApplication>
#include <QProcess>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool makeFolders(const QByteArray &path)
{
    // Recursion makes the parents first. For "a/b/c", "a/b" is checked, then "a", and each is made
    // before its child. The test slash > 0 stops at the leading "/" of an absolute path.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && ::access(path.left(slash).constData(), F_OK) != 0 && !makeFolders(path.left(slash)))
        return false;
    // EEXIST counts as success, so two entries that share a folder do not fail.
    return ::mkdir(path.constData(), 0755) == 0 || errno == EEXIST;
}

int removeEntry(const char *path, const struct stat *, int type, struct FTW *)
{
    // With FTW_DEPTH, folders arrive as FTW_DP after their contents, so rmdir finds them empty.
    // Everything else is unlinked, and FTW_PHYS keeps links themselves from being followed.
    return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
}

int openUp(const char *path, const struct stat *, int type, struct FTW *)
{
    // FTW_DNR marks a folder the walk could not read. Reopening it lets the second walk descend
    // into it.
    if (type == FTW_D || type == FTW_DNR)
        ::chmod(path, 0755);
    return 0;
}

} // namespace

WalkTree::WalkTree()
{
    // mkdtemp fills in the XXXXXX in place. On failure m_root stays empty and isValid() is false.
    // The chmod to 0755 lets another user enter the root.
    QByteArray name("/tmp/quorlix-walk-XXXXXX");
    if (::mkdtemp(name.data()) && ::chmod(name.constData(), 0755) == 0)
        m_root = name;
}

WalkTree::~WalkTree()
{
    if (m_root.isEmpty())
        return;
    // Folders closed by a test are opened first, so that they can be emptied.
    ::nftw(m_root.constData(), openUp, 16, FTW_PHYS);
    ::nftw(m_root.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

QString WalkTree::path() const
{
    return decodeFileName(m_root);
}

QString WalkTree::pathOf(const QByteArray &entry) const
{
    return decodeFileName(m_root + '/' + entry);
}

QStringList WalkTree::pathsOf(std::initializer_list<QByteArray> entries) const
{
    QStringList paths;
    for (const QByteArray &entry : entries)
        paths.append(pathOf(entry));
    return paths;
}

bool WalkTree::add(const QByteArray &entry)
{
    if (m_root.isEmpty())
        return false;
    // "L -> A" splits at the arrow: the link is made at L and points to the text after the
    // four-character " -> ", unchanged.
    const qsizetype arrow = entry.indexOf(" -> ");
    if (arrow >= 0) {
        const QByteArray link = m_root + '/' + entry.left(arrow);
        const qsizetype slash = link.lastIndexOf('/');
        return makeFolders(link.left(slash)) && ::symlink(entry.mid(arrow + 4).constData(), link.constData()) == 0;
    }
    if (entry.endsWith('/'))
        return makeFolders(m_root + '/' + entry.chopped(1));
    const QByteArray file = m_root + '/' + entry;
    const qsizetype slash = file.lastIndexOf('/');
    if (!makeFolders(file.left(slash)))
        return false;
    // Without O_TRUNC an existing file keeps its contents. The descriptor is only needed to create
    // the file.
    const int fd = ::open(file.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool WalkTree::add(std::initializer_list<QByteArray> entries)
{
    for (const QByteArray &entry : entries) {
        // Stops at the first failure, and entries made before it remain.
        if (!add(entry))
            return false;
    }
    return true;
}

bool WalkTree::setMode(const QByteArray &entry, mode_t mode)
{
    return ::chmod((m_root + '/' + entry).constData(), mode) == 0;
}

bool runsAsNobodyChild()
{
    return qEnvironmentVariableIsSet("QUORLIX_TEST_AS_NOBODY");
}

int runTestAsNobody(const QString &testFunction, const QProcessEnvironment &extra, QByteArray *output)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keys in extra override the system environment. The marker is inserted last, so extra cannot
    // unset it.
    env.insert(extra);
    env.insert(QStringLiteral("QUORLIX_TEST_AS_NOBODY"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
                 QCoreApplication::applicationFilePath(), testFunction});
    if (!child.waitForStarted(5000)) {
        *output = "setpriv could not be started";
        return -1;
    }
    child.waitForFinished(60000);
    *output = child.readAll();
    // A crash or kill yields -1, the same value as a failed start.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}
