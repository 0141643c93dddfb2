#include "startup/lockstart.h"

#include "platform/core/conversions.h"
#include "screens/saverhost.h"
#include "settings/hostregistry.h"
#include "startup/videoscr.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace videoscr {

bool runsAsLock(const QString &arguments)
{
    if (switchOf(arguments) != u"/S" || hostSwitchOf(arguments))
        return false;
    if (!qEnvironmentVariableIsEmpty("XSCREENSAVER_WINDOW"))
        return false; // a host runs the lock
    try {
        const QString text = ReadRegistryText(hostreg::HKEY_CURRENT_USER, QStringLiteral("Control Panel\\Desktop"),
                                              QStringLiteral("ScreenSaveUsePassword"));
        return rt::cint(rt::val(text)) != 0;
    } catch (...) {
        // The screen says what is wrong with the value; a guard costs nothing meanwhile.
        return true;
    }
}

QString guardProgram()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2)
        + QStringLiteral("/quorlix-guard");
}

int startGuard(const QString &guardPath)
{
    const QByteArray path = guardPath.toLocal8Bit();
    if (::access(path.constData(), X_OK) != 0) {
        std::fprintf(stderr, "quorlix-videoscr: %s cannot be started; the screen is locked without a guard.\n",
                     path.constData());
        return -1;
    }
    int line[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, line) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(line[0]);
        ::close(line[1]);
        return -1;
    }
    if (child == 0) {
        ::close(line[0]);
        return line[1];
    }
    // The parent keeps its process id (a locker waiting for it sees the
    // lock end only when the guard ends) and becomes the guard.
    ::close(line[1]);
    ::fcntl(line[0], F_SETFD, 0);
    const std::string playerId = std::to_string(child);
    const std::string socketFd = std::to_string(line[0]);
    const char *const argv[] = {"quorlix-guard", playerId.c_str(), socketFd.c_str(), nullptr};
    ::execv(path.constData(), const_cast<char *const *>(argv));
    // The guard could not start after all: stand by the playing process so
    // that whoever waits for this process still waits for the screen saver.
    std::fprintf(stderr, "quorlix-videoscr: %s: %s; the screen is locked without a guard.\n", path.constData(),
                 std::strerror(errno));
    ::close(line[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

} // namespace videoscr
