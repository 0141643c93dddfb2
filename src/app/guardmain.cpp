// The guard of a password-locked screen saver. The screen saver starts it
// itself: quorlix-guard <playing process id> <socket>
#include "guard/guardprocess.h"
#include "platform/exitsignals.h"
#include "platform/units.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    char *end = nullptr;
    const long player = argc == 3 ? std::strtol(argv[1], &end, 10) : 0;
    const bool playerOk = end && *end == '\0' && player > 0;
    const long socket = argc == 3 ? std::strtol(argv[2], &end, 10) : -1;
    if (!playerOk || !end || *end != '\0' || socket < 0) {
        std::fprintf(stderr, "quorlix-guard: started by the screen saver only\n");
        return 2;
    }
    rt::DevicePixelStart devicePixels;
    QApplication app(argc, argv);
    devicePixels.restoreEnvironment();
    QApplication::setApplicationName(QStringLiteral("quorlix-videoscr"));
    QApplication::setQuitOnLastWindowClosed(false);

    GuardProcess lock{pid_t(player), int(socket)};
    QObject::connect(&lock, &GuardProcess::ended, [](int status) { QCoreApplication::exit(status); });
    // Ended from outside (a locker, a logout): the playing process unloads, then both end.
    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::received, &lock, &GuardProcess::endFromOutside);
    return app.exec();
}
