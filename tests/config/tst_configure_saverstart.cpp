/*
 * Starts the settings dialog in this process, picks a screen size and the floating option with
 * clicks, and saves with Command1. It then runs the real program with "/S" on an X server of
 * 1024×768. Pixels on the screen show whether the video covers it. The dialog and the program
 * share one settings store because XDG_CONFIG_HOME and XDG_DATA_HOME point at the run's folders
 * before the dialog opens. A click must then end the program with status 0.
 */
#include "config/configuredialog.h"
#include "config/frmconfigure.h"
#include "e2eharness.h"
#include "platform/forms.h"
#include "playlist/frmfilelister.h"
#include "support/clips.h"
#include "support/sandbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

using namespace e2e;

namespace {
// The colour the clip is made in, compared with near() so small shifts in the video still match.
const QRgb Green = qRgb(0, 255, 0);
}

// What the settings dialog saves is what the screen saver then shows: the
// dialog runs here, the real program's "/S" under its own X server.
class TestConfigureSaverStart : public QObject
{
    Q_OBJECT

    testkit::Clips m_clips;
    // Path of the solid clip that initTestCase makes once for every row. If it is empty, the clip
    // could not be made.
    QString m_green;

    // The click goes to the centre of the style's indicator rectangle and not to the widget's
    // centre. This way it lands where a user would click on the round or square mark.
    static void clickIndicator(QAbstractButton *button)
    {
        QStyleOptionButton option;
        option.initFrom(button);
        const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
        const QRect indicator = button->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
        QTest::mouseClick(button, Qt::LeftButton, {}, indicator.center());
    }

private slots:
    void initTestCase()
    {
        m_green = m_clips.solid(QStringLiteral("green.mpg"), QStringLiteral("lime"), 8);
        QVERIFY2(!m_green.isEmpty(), qPrintable(m_clips.error()));
    }

    // The full-screen row floats and must cover the screen. The default-size row must not.
    void savedModeIsTheScreenSlashSShows_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("coversTheScreen");
        QTest::newRow("FULL SCREEN") << "optAbsoluteFullScreenVideo" << true << true;
        QTest::newRow("Default Screen, standing") << "optSmallMovingFrames" << false << false;
    }

    void savedModeIsTheScreenSlashSShows()
    {
        QFETCH(QString, size);
        QFETCH(bool, floating);
        QFETCH(bool, coversTheScreen);
        testkit::Sandbox sandbox;
        forms::quitWhenNoneLoaded(false);
        XServer server(QSize(1024, 768));
        QVERIFY2(server.start(), "Xvfb did not start");
        ProgramRun run(server);
        run.setSetting(QStringLiteral("VideoFile"), m_green);
        // A full-screen mode stored before, which the dialog replaces.
        run.setSetting(QStringLiteral("OneHalfScreenDisplayMode"), QStringLiteral("True"));
        // Set after the run's settings are written and before the dialog opens, so the dialog
        // reads and saves the same store the started program reads.
        qputenv("XDG_CONFIG_HOME", run.configHome().toLocal8Bit());
        qputenv("XDG_DATA_HOME", run.dataHome().toLocal8Bit());

        showConfigureDialog();
        frmConfigure *form = frmConfigure::get();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        clickIndicator(form->findChild<QRadioButton *>(size));
        auto *floatingBox = form->findChild<QCheckBox *>(QStringLiteral("chkFloatingMovie"));
        // The floating check box is clicked only when it is visible and differs from the row's
        // wish. A hidden box stays untouched.
        if (floatingBox->isVisible() && floatingBox->isChecked() != floating)
            clickIndicator(floatingBox);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!frmConfigure::isLoaded());
        // Deletes the unloaded dialog before the second program starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(run.start({QStringLiteral("/S")}));
        // The picture at the top left in both; only the full screen reaches
        // the far corner.
        QVERIFY2(waitForPixel(server, 40, 40, Green, 15000), "the video did not appear");
        // Gives the window time to reach its final size before the screenshot and the corner
        // checks.
        QTest::qWait(500);
        server.saveScreenshot(QStringLiteral("configure-saved-%1").arg(size));
        // The point (1019, 763) lies 5 pixels inside the bottom-right corner of the 1024×768
        // screen, and (512, 384) is its centre. Both are green only when the picture covers the
        // screen.
        QCOMPARE(near(server.pixel(1019, 763), Green), coversTheScreen);
        QCOMPARE(near(server.pixel(512, 384), Green), coversTheScreen);
        QVERIFY(run.running());
        QVERIFY(server.xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        QVERIFY2(run.waitForExit(10000), "a click did not end the screen saver");
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_MAIN(TestConfigureSaverStart)
#include "tst_configure_saverstart.moc"
