/*
 * Starts the application inside a DevicePixelStart so windows come up in device pixels. The tests
 * then check twips per pixel against EXPECT_TWIPS, the screen size in pixels, that a full-screen
 * widget has a ratio of 1, and that the scaling variables are back to what they were. main takes
 * its snapshot before DevicePixelStart exists and calls restoreEnvironment only after QApplication
 * is built, so Qt starts with the adjusted settings while programs started later get the user's.
 */
#include "platform/units.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTest>
#include <QWidget>
#include <QWindow>

// A scaled desktop (a DPI above 96, or QT_SCALE_FACTOR) as ctest describes
// it: windows stay in device pixels and twips follow the screen's DPI.
class TestDevicePixelStart : public QObject
{
    Q_OBJECT

public:
    explicit TestDevicePixelStart(QProcessEnvironment before)
        : m_before(std::move(before))
    {
    }

private:
    QProcessEnvironment m_before;

private slots:
    void twipsFollowTheScreensDpi()
    {
        // Read from the environment as an integer; an unset variable gives 0.
        const double twips = qEnvironmentVariableIntValue("EXPECT_TWIPS");
        QCOMPARE(rt::twipsPerPixelX(), twips);
        QCOMPARE(rt::twipsPerPixelY(), twips);
    }

    void theScreenIsMeasuredInDevicePixels()
    {
        // The expected size is fixed, so this test must run on a 1280 by 1024 screen.
        QCOMPARE(rt::screenPixels(), QSize(1280, 1024));
    }

    void aWindowCoversTheScreenPixelForPixel()
    {
        QWidget w;
        w.setGeometry(QRect(QPoint(0, 0), rt::screenPixels()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.devicePixelRatioF(), 1.0);
        // The native window's ratio is read only when a platform window exists; otherwise 0 makes
        // the comparison fail.
        QCOMPARE(w.windowHandle()->handle() ? w.windowHandle()->devicePixelRatio() : 0.0, 1.0);
        // A grab of exactly screen size shows that no scaling sits between the widget and the
        // pixels.
        QCOMPARE(w.grab().size(), QSize(1280, 1024));
    }

    void programsStartedLaterScaleAsTheUserAsked()
    {
        for (const char *name : {"QT_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_SCREEN_SCALE_FACTORS"}) {
            const QString key = QString::fromLatin1(name);
            // Both whether each variable is set and its value must match the snapshot, so a
            // variable that was absent must be absent again, not merely empty.
            QCOMPARE(qEnvironmentVariableIsSet(name), m_before.contains(key));
            QCOMPARE(qEnvironmentVariable(name), m_before.value(key));
        }
    }
};

int main(int argc, char *argv[])
{
    // Taken before DevicePixelStart changes the scaling variables, so the snapshot holds the
    // user's own settings.
    const QProcessEnvironment before = QProcessEnvironment::systemEnvironment();
    rt::DevicePixelStart devicePixels;
    QApplication app(argc, argv);
    devicePixels.restoreEnvironment();
    TestDevicePixelStart test(before);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_devicepixelstart.moc"
