// Plays one clip in the player control, as a window of its own or on a black
// form that covers the screen, and prints what it showed and dropped.
//   quorlix-playerbench [--size clip|double|sixteenth|fourth|half|full]
//                       [--on-form] [--plays N] [--timeout S] [--events] <clip>

#include "player/mediaplayer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <map>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Set after QApplication is built so that the %g in the mouse-move output always prints a
    // point as the decimal separator, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sizeOption("size", "Picture size.", "size", "clip");
    const QCommandLineOption formOption("on-form", "Place the player at 150, 150 on a black full-screen form.");
    const QCommandLineOption playsOption("plays", "Times to play the clip.", "n", "1");
    const QCommandLineOption timeoutOption("timeout", "Give up after this many seconds.", "s", "120");
    const QCommandLineOption eventsOption("events", "Print the player's input events.");
    parser.addOptions({sizeOption, formOption, playsOption, timeoutOption, eventsOption});
    parser.addPositionalArgument("clip", "The clip to play.");
    parser.process(app);
    // Exactly one clip must be named; showHelp prints the usage and ends the process with status
    // 2.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    using PS = MediaPlayer::PictureSize;
    // Maps the --size text to a picture size. Text not in the map, such as "--size quarter", finds
    // end() and exits with status 2.
    const std::map<QString, PS> sizes{{"clip", PS::ClipSize},          {"double", PS::DoubleClipSize},
                                      {"sixteenth", PS::OneSixteenthScreen}, {"fourth", PS::OneFourthScreen},
                                      {"half", PS::OneHalfScreen},     {"full", PS::FullScreen}};
    const auto size = sizes.find(parser.value(sizeOption));
    if (size == sizes.end())
        parser.showHelp(2);

    // Only one of these two owns the player. On a form, the form owns it as its Qt child;
    // otherwise ownWindow does. player only points at it.
    std::unique_ptr<QWidget> form;
    std::unique_ptr<MediaPlayer> ownWindow;
    MediaPlayer *player = nullptr;
    if (parser.isSet(formOption)) {
        form = std::make_unique<QWidget>();
        form->setWindowTitle(QStringLiteral("Screen Saver Main Form"));
        form->setStyleSheet(QStringLiteral("background: black"));
        form->setGeometry(QGuiApplication::primaryScreen()->geometry());
        player = new MediaPlayer(size->second, form.get());
        player->move(150, 150);
        form->show();
    } else {
        ownWindow = std::make_unique<MediaPlayer>(size->second);
        player = ownWindow.get();
        player->move(0, 0);
        player->show();
    }

    if (parser.isSet(eventsOption)) {
        QObject::connect(player, &MediaPlayer::clicked, player, [] { std::printf("Click\n"); });
        QObject::connect(player, &MediaPlayer::keyPressed, player,
                         [](int key) { std::printf("KeyPress %d\n", key); });
        QObject::connect(player, &MediaPlayer::mouseMoved, player, [](int button, int shift, double x, double y) {
            std::printf("MouseMove %d %d %g %g\n", button, shift, x, y);
        });
    }

    // At least one play: "--plays 0" or a value that is not a number gives 0, which becomes 1.
    int plays = qMax(1, parser.value(playsOption).toInt());
    QObject::connect(player, &MediaPlayer::pictureSized, player, [](QSize shown) {
        std::fprintf(stderr, "window %dx%d\n", shown.width(), shown.height());
    });
    // Each positionChange counts as the end of one play. With --plays 3, the first two signals
    // start the clip again and the third prints the counts and quits.
    QObject::connect(player, &MediaPlayer::positionChange, player, [&] {
        if (--plays > 0) {
            player->run();
            return;
        }
        std::printf("frames=%lld dropped=%lld\n", static_cast<long long>(player->framesRendered()),
                    static_cast<long long>(player->droppedFrames()));
        // Flushed before quitting so the line reaches a pipe even when stdout is fully buffered.
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    // The timer has the player as its context, so it is dropped if the player goes first. exit(1)
    // makes app.exec() return 1, which main returns.
    QTimer::singleShot(parser.value(timeoutOption).toInt() * 1000, player, [] {
        std::fprintf(stderr, "the clip did not end\n");
        QCoreApplication::exit(1);
    });
    // The file is given last, once every handler is connected.
    player->setFileName(parser.positionalArguments().constFirst());
    const int status = app.exec();
    // Widgets must be destroyed before QApplication, so both owners are cleared before main
    // returns.
    ownWindow.reset();
    form.reset();
    return status;
}
