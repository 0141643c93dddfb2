/*
 * Drives the startup dispatcher decide() through table rows, checking which action and which
 * playback screen follow from each argument text, set of display-mode flags, screen size and
 * answer about another running screen. decide() gets the modes and the other-screen check as
 * callables, so the tests count how often each one runs and can make the mode reader throw.
 * Further tables cover the number read after the switch, the host switches -root and -window-id,
 * the window chosen from them and an XSCREENSAVER_WINDOW text, and switchOf's upper-cased
 * two-character switch.
 */
#include "platform/core/runtimeerror.h"
#include "startup/videoscr.h"

#include <QTest>

using namespace videoscr;

Q_DECLARE_METATYPE(videoscr::Action)
Q_DECLARE_METATYPE(videoscr::Screen)

namespace {
// Sets the four size flags by substring tests on trueKeys: "16" sets the sixteenth flag, "4" the
// fourth, "2" the half and "F" full screen. An empty text leaves all four false, and "16 2" sets
// only sixteenth and half, since "16" holds neither "4" nor "2".
DisplayModes modes(const QString &trueKeys, bool smallMoving = true, bool videoPref = true)
{
    DisplayModes m;
    m.SmallMovingFramesMode = smallMoving;
    m.VideoPref = videoPref;
    m.OneSixteenthScreenDisplayMode = trueKeys.contains(QStringLiteral("16"));
    m.OneFourthScreenDisplayMode = trueKeys.contains(QStringLiteral("4"));
    m.OneHalfScreenDisplayMode = trueKeys.contains(QStringLiteral("2"));
    m.AbsoluteFullScreenDisplayMode = trueKeys.contains(QStringLiteral("F"));
    return m;
}
} // namespace

// What one start opens, for each switch and each set of display-mode keys.
class TestDispatch : public QObject
{
    Q_OBJECT

private slots:
    void decides_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<DisplayModes>("modes");
        QTest::addColumn<QString>("screenSize");
        QTest::addColumn<bool>("otherScreenRunning");
        QTest::addColumn<Action>("action");
        QTest::addColumn<Screen>("screen");

        // fresh keeps SmallMovingFramesMode and VideoPref true with every size flag false; noSmall
        // turns SmallMovingFramesMode off, which makes the screen size the deciding input in the
        // stationary rows.
        const auto fresh = modes(QString());
        const auto noSmall = modes(QString(), false);
        QTest::newRow("no arguments opens the launcher") << "" << fresh << "1024x768" << false << Action::Launcher << Screen::Stationary;
        QTest::newRow("/C") << "/C" << fresh << "1024x768" << false << Action::Launcher << Screen::Stationary;
        QTest::newRow("/c:1234 host configure") << "/c:1234" << fresh << "1024x768" << false << Action::Launcher << Screen::Stationary;
        // With a fresh store "/S" opens the floating movie; the rows below show that only the
        // first two characters count, in either case, whatever text follows or is glued on.
        QTest::newRow("/S fresh store: floating movie") << "/S" << fresh << "1024x768" << false << Action::PlaybackScreen << Screen::FloatingMovie;
        QTest::newRow("/s lower case") << "/s" << fresh << "1024x768" << false << Action::PlaybackScreen << Screen::FloatingMovie;
        QTest::newRow("/S followed by text") << "/S xyz" << fresh << "1024x768" << false << Action::PlaybackScreen << Screen::FloatingMovie;
        QTest::newRow("/Sfoo glued") << "/Sfoo" << fresh << "1024x768" << false << Action::PlaybackScreen << Screen::FloatingMovie;
        // A dash form and an unknown switch both give Action::Nothing, as does text that is not
        // ASCII.
        QTest::newRow("-s does nothing") << "-s" << fresh << "1024x768" << false << Action::Nothing << Screen::Stationary;
        QTest::newRow("unknown switch") << "/X" << fresh << "1024x768" << false << Action::Nothing << Screen::Stationary;
        QTest::newRow("non-ASCII") << "\u00e9\u4e2d" << fresh << "1024x768" << false << Action::Nothing << Screen::Stationary;
        // otherScreenRunning makes the check callable return false, which stops "/S" with Nothing
        // before any modes are read.
        QTest::newRow("another screen runs") << "/S" << fresh << "1024x768" << true << Action::Nothing << Screen::Stationary;
        // VideoPref false gives Nothing even though a size flag is set.
        QTest::newRow("VideoPref False") << "/S" << modes(QStringLiteral("16"), true, false) << "1024x768" << false << Action::Nothing << Screen::Stationary;
        // These rows fix the order in which flags win: sixteenth, then fourth, then half, then
        // full screen, and the floating movie only when none is set.
        QTest::newRow("sixteenth beats full screen") << "/S" << modes(QStringLiteral("16 F")) << "1024x768" << false << Action::PlaybackScreen << Screen::FloatingOneSixteenth;
        QTest::newRow("sixteenth beats half") << "/S" << modes(QStringLiteral("16 2")) << "1024x768" << false << Action::PlaybackScreen << Screen::FloatingOneSixteenth;
        QTest::newRow("fourth beats half") << "/S" << modes(QStringLiteral("4 2 F")) << "1024x768" << false << Action::PlaybackScreen << Screen::FloatingOneFourth;
        QTest::newRow("half beats full screen") << "/S" << modes(QStringLiteral("2 F")) << "1024x768" << false << Action::PlaybackScreen << Screen::FloatingOneHalf;
        QTest::newRow("full screen beats default") << "/S" << modes(QStringLiteral("F")) << "1024x768" << false << Action::PlaybackScreen << Screen::AbsoluteFullScreen;
        // With SmallMovingFramesMode off, 1024x768, 640x480 and 1600x1200 give the stationary
        // screen, while 1366x768 gives Nothing.
        QTest::newRow("stationary on a known size") << "/S" << noSmall << "1024x768" << false << Action::PlaybackScreen << Screen::Stationary;
        QTest::newRow("stationary on 640x480") << "/S" << noSmall << "640x480" << false << Action::PlaybackScreen << Screen::Stationary;
        QTest::newRow("stationary on 1600x1200") << "/S" << noSmall << "1600x1200" << false << Action::PlaybackScreen << Screen::Stationary;
        QTest::newRow("nothing on 1366x768") << "/S" << noSmall << "1366x768" << false << Action::Nothing << Screen::Stationary;
        QTest::newRow("/P loads the preview") << "/p 5000" << fresh << "1024x768" << false << Action::Preview << Screen::Stationary;
        QTest::newRow("/A password") << "/a 77" << fresh << "1024x768" << false << Action::PasswordInfo << Screen::Stationary;
    }

    void decides()
    {
        QFETCH(QString, arguments);
        QFETCH(DisplayModes, modes);
        QFETCH(QString, screenSize);
        QFETCH(bool, otherScreenRunning);
        QFETCH(Action, action);
        QFETCH(Screen, screen);
        // Counters bumped inside the two callables, so the test can check which of them decide()
        // calls.
        int asked = 0;
        int read = 0;
        const Decision d = decide(
            arguments,
            [&] {
                ++read;
                return modes;
            },
            screenSize,
            [&] {
                ++asked;
                return !otherScreenRunning;
            });
        QCOMPARE(d.action, action);
        // The screen is compared only for playback; for every other action its value is left
        // unchecked.
        if (action == Action::PlaybackScreen)
            QCOMPARE(d.screen, screen);
        // Only "/S" looks for another running screen, and only then reads the modes.
        const bool screenSaver = switchOf(arguments) == u"/S";
        // Worked case: "/S" beside a running screen gives asked 1 and read 0, while "/C" gives 0
        // for both.
        QCOMPARE(asked, screenSaver ? 1 : 0);
        QCOMPARE(read, screenSaver && !otherScreenRunning ? 1 : 0);
    }

    // A display mode stored as "maybe": reading the modes fails.
    void unreadableModeStopsOnlyTheScreenSaver_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("otherScreenRunning");
        QTest::addColumn<Action>("action");
        QTest::newRow("no arguments") << "" << false << Action::Launcher;
        QTest::newRow("/C") << "/C" << false << Action::Launcher;
        QTest::newRow("/c:1234") << "/c:1234" << false << Action::Launcher;
        QTest::newRow("/P") << "/p 5000" << false << Action::Preview;
        QTest::newRow("/A") << "/a 77" << false << Action::PasswordInfo;
        QTest::newRow("unknown switch") << "/X" << false << Action::Nothing;
        QTest::newRow("/S beside a running screen") << "/S" << true << Action::Nothing;
    }
    void unreadableModeStopsOnlyTheScreenSaver()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, otherScreenRunning);
        QFETCH(Action, action);
        // The reader throws ErrTypeMismatch; for every row here decide() never calls it, so the
        // error never surfaces and the expected action still comes back.
        const auto unreadable = []() -> DisplayModes { throw rt::RuntimeError(rt::ErrTypeMismatch); };
        const Decision d = decide(arguments, unreadable, QStringLiteral("1024x768"),
                                  [&] { return !otherScreenRunning; });
        QCOMPARE(d.action, action);
    }

    void unreadableModeStopsTheScreenSaver()
    {
        const auto unreadable = []() -> DisplayModes { throw rt::RuntimeError(rt::ErrTypeMismatch); };
        // For "/S" with no other screen the reader is called, and its RuntimeError leaves decide()
        // instead of turning into Nothing.
        QVERIFY_THROWS_EXCEPTION(rt::RuntimeError,
                                 decide(QStringLiteral("/S"), unreadable, QStringLiteral("1024x768"), [] { return true; }));
    }

    void handleAfterTheSwitch_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<int>("handle");
        // The number is read up to the first character that cannot belong to it, whether
        // blank-separated or glued; garbage, an empty tail and values outside int give 0, and 2.5
        // rounds half to even to 2.
        QTest::newRow("/p blank 5000") << "/p 5000" << 5000;
        QTest::newRow("/P alone") << "/P" << 0;
        QTest::newRow("glued") << "/P1234" << 1234;
        QTest::newRow("text after number") << "/P 12abc" << 12;
        QTest::newRow("garbage") << "/P zzz" << 0;
        QTest::newRow("fraction rounds half to even") << "/P 2.5" << 2;
        QTest::newRow("huge number") << "/P 99999999999999999999999" << 0;
        QTest::newRow("very long digits") << QStringLiteral("/P ") + QString(5000, u'9') << 0;
        QTest::newRow("negative") << "/P -5" << -5;
        // A colon after the switch yields no number, so the handle stays 0.
        QTest::newRow("colon form gives no number") << "/A:300" << 0;
        // A 0x or 0X prefix reads hex, stopping at the first character that is not a hex digit;
        // hex that does not fit a signed 32-bit int, such as 0x80000000, gives 0.
        QTest::newRow("hex as X11 tools print it") << "/P 0x3a00007" << 0x3a00007;
        QTest::newRow("hex upper case, glued") << "/p0X1F" << 0x1f;
        QTest::newRow("hex up to the first other character") << "/P 0x12g4" << 0x12;
        QTest::newRow("0x without digits") << "/P 0x" << 0;
        QTest::newRow("hex beyond 32 bits") << "/P 0x1ffffffff" << 0;
        QTest::newRow("hex beyond the 32-bit signed range") << "/P 0x80000000" << 0;
    }

    void handleAfterTheSwitch()
    {
        QFETCH(QString, arguments);
        QFETCH(int, handle);
        // Every row expects setsPreviewHwnd, including "/A:300" and "/P" with nothing after it, so
        // the flag is set for these switches even when no number is found.
        const Decision d = decide(arguments, [] { return DisplayModes{}; }, QStringLiteral("1024x768"), [] { return true; });
        QVERIFY(d.setsPreviewHwnd);
        QCOMPARE(d.previewHwnd, handle);
    }

    void hostSwitches_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("isHostSwitch");
        QTest::addColumn<bool>("root");
        QTest::addColumn<uint>("window");
        // Either one or two dashes count, and the switch is found after another option; -window-id
        // reads its id in hex or decimal and gives 0 when it is absent or unreadable.
        QTest::newRow("-root") << "-root" << true << true << 0u;
        QTest::newRow("--root") << "--root" << true << true << 0u;
        QTest::newRow("-window-id hex") << "-window-id 0x600007" << true << false << 0x600007u;
        QTest::newRow("--window-id decimal") << "--window-id 6291463" << true << false << 6291463u;
        QTest::newRow("-window-id without an id") << "-window-id" << true << false << 0u;
        QTest::newRow("-window-id with garbage") << "-window-id abc" << true << false << 0u;
        QTest::newRow("after another option") << "-fps --root" << true << true << 0u;
        QTest::newRow("/S is no host switch") << "/S" << false << false << 0u;
        // Shorter or longer words such as -r and -rootx are not host switches, and neither "/S"
        // nor an empty text gives a value.
        QTest::newRow("-r is no host switch") << "-r" << false << false << 0u;
        QTest::newRow("-rootx is no host switch") << "-rootx" << false << false << 0u;
        QTest::newRow("nothing") << "" << false << false << 0u;
    }
    void hostSwitches()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, isHostSwitch);
        QFETCH(bool, root);
        QFETCH(uint, window);
        // hostSwitchOf returns an optional, so root and window are compared only when it holds a
        // value.
        const auto host = hostSwitchOf(arguments);
        QCOMPARE(host.has_value(), isHostSwitch);
        if (host) {
            QCOMPARE(host->root, root);
            QCOMPARE(host->window, window);
        }
    }

    void hostWindow_data()
    {
        QTest::addColumn<bool>("root");
        QTest::addColumn<uint>("window");
        QTest::addColumn<QString>("xscreensaverWindow");
        QTest::addColumn<uint>("expected");
        // rootWindow matches the last argument passed to hostWindowOf below.
        const uint rootWindow = 0x3b7;
        // With -root the XSCREENSAVER_WINDOW text is read in hex or decimal; an empty text falls
        // back to the root window and an unreadable one gives 0.
        QTest::newRow("-root with XSCREENSAVER_WINDOW in hex") << true << 0u << "0x1400002" << 0x1400002u;
        QTest::newRow("-root with XSCREENSAVER_WINDOW in decimal") << true << 0u << "20971522" << 20971522u;
        QTest::newRow("-root without it: the root window") << true << 0u << "" << rootWindow;
        QTest::newRow("-root with garbage: none") << true << 0u << "none" << 0u;
        // A nonzero -window-id is returned as it is, ignoring the variable.
        QTest::newRow("-window-id wins over the variable") << false << 0x500001u << "0x1400002" << 0x500001u;
    }
    void hostWindow()
    {
        QFETCH(bool, root);
        QFETCH(uint, window);
        QFETCH(QString, xscreensaverWindow);
        QFETCH(uint, expected);
        QCOMPARE(hostWindowOf(HostSwitch{root, window}, xscreensaverWindow, 0x3b7), expected);
    }

    void switchIsTheFirstTwoCharactersUpperCased()
    {
        // An empty argument text counts as "/C", which is why no arguments opens the launcher; a
        // lone "/" is returned as it is.
        QCOMPARE(switchOf(QString()), QStringLiteral("/C"));
        QCOMPARE(switchOf(QStringLiteral("/s")), QStringLiteral("/S"));
        QCOMPARE(switchOf(QStringLiteral("/c:1234")), QStringLiteral("/C"));
        QCOMPARE(switchOf(QStringLiteral("/")), QStringLiteral("/"));
    }
};

// Runs the tests without constructing any application object.
QTEST_APPLESS_MAIN(TestDispatch)
#include "tst_dispatch.moc"
