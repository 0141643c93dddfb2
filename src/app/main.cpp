#include "alsamixer.h"
#include "forms.h"
#include "playbackscreens.h"
#include "runtimeerror.h"
#include "videoscr.h"

#include <QApplication>

#include <clocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
    if (rt::ending())
        return rt::endStatus();
    if (forms::loadedCount() == 0)
        return 0;
    return app.exec();
}
