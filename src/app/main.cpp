#include "alsamixer.h"
#include "forms.h"
#include "playbackscreens.h"
#include "runtimeerror.h"
#include "units.h"
#include "videoscr.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <clocale>

int main(int argc, char *argv[])
{
    rt::DevicePixelStart devicePixels;
    QApplication app(argc, argv);
    devicePixels.restoreEnvironment();
    QApplication::setApplicationName(QStringLiteral("quorlix-videoscr"));
    // Hidden forms keep the program alive as much as shown ones do.
    QApplication::setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C"); // libmpv needs it, after QApplication
    // A machine without sound is no error; ALSA would say so on stderr.
    sound::silenceAlsaDiagnostics();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    videoscr::Openers openers;
    openers.playbackScreen = openPlaybackScreen;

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
    return status;
}
