#include "config/launcher.h"
#include "copy/copyforms.h"
#include "platform/core/guardlink.h"
#include "platform/core/runtimeerror.h"
#include "platform/exitsignals.h"
#include "platform/forms.h"
#include "platform/handler.h"
#include "platform/units.h"
#include "preview/controlform.h"
#include "screens/playbackscreens.h"
#include "sound/alsamixer.h"
#include "startup/lockstart.h"
#include "startup/videoscr.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <clocale>

int main(int argc, char *argv[])
{
    // A screen lock splits before anything starts a thread or opens the display.
    {
        QStringList early;
        for (int i = 1; i < argc; ++i)
            early << QString::fromLocal8Bit(argv[i]);
        if (videoscr::runsAsLock(early.join(u' ')))
            guardlink::attach(videoscr::startGuard(videoscr::guardProgram()));
    }
    rt::DevicePixelStart devicePixels;
    QApplication app(argc, argv);
    devicePixels.restoreEnvironment();
    QApplication::setApplicationName(QStringLiteral("quorlix-videoscr"));
    // Hidden forms keep the program alive as much as shown ones do.
    QApplication::setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C"); // libmpv needs it, after QApplication
    // A machine without sound is no error; ALSA would say so on stderr.
    sound::silenceAlsaDiagnostics();
    guardlink::startHeartbeat();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    // Ended from outside (a locker, a logout, a host): the screens put
    // everything back through their unload, then the program ends.
    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::received, [] {
        // An end from outside skips the password; the guard lets go too.
        guardlink::mayEnd();
        unloadPlaybackScreensFromOutside();
        rt::endProgram(0);
    });

    videoscr::Openers openers;
    openers.playbackScreen = openPlaybackScreen;
    openers.launcher = showLauncher;
    openers.preview = openPreview;
    openers.testForm = copyforms::openByName;
    // Leaving a copy utility by its own buttons goes back to the launcher.
    copyforms::setLauncher(showLauncher);

    rt::handler([&] { videoscr::Main(arguments.join(u' '), openers); });
    int status = 0;
    if (rt::ending())
        status = rt::endStatus();
    else if (forms::loadedCount() > 0)
        status = app.exec();
    // A form still loaded when the program is ended outright goes now, so
    // that its player shuts down in order and its screen state is put back.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows << w;
    for (const QPointer<QWidget> &w : windows) {
        if (w && !w->parentWidget())
            delete w.data();
    }
    // Nothing was locked (nothing to show, another screen saver runs): the guard ends with us.
    guardlink::finish();
    return status;
}
