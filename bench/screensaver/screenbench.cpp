// Runs one playback screen, as "/S" does with the settings of
// $XDG_CONFIG_HOME, for a given number of seconds, then prints what its
// player showed and dropped and ends:
//   quorlix-screenbench <seconds>
#include "platform/core/runtimeerror.h"
#include "platform/forms.h"
#include "platform/handler.h"
#include "player/mediaplayer.h"
#include "screens/playbackscreens.h"
#include "startup/videoscr.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    std::setlocale(LC_NUMERIC, "C");
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;

    videoscr::Openers openers;
    openers.playbackScreen = openPlaybackScreen;
    rt::handler([&] { videoscr::Main(QStringLiteral("/S"), openers); });
    if (rt::ending() || forms::loadedCount() == 0)
        return 1;
    QTimer::singleShot(seconds * 1000, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *player = w->findChild<MediaPlayer *>(QStringLiteral("ActiveMovie1"))) {
                std::printf("frames=%lld dropped=%lld\n", static_cast<long long>(player->framesRendered()),
                            static_cast<long long>(player->droppedFrames()));
            }
        }
        std::fflush(stdout);
        rt::endProgram(0);
    });
    return app.exec();
}
