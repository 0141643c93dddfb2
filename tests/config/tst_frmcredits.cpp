/*
 * Tests the credits window: it opens the window through its static showForm/instance pair and
 * compares its widgets with the form design after filling in the label texts that load sets. Each
 * test runs inside a fresh configtest::Sandbox, and a MessageBoxRecorder catches any message box.
 * Cleanup unloads all three windows the tests can reach before it tears down the recorder and
 * sandbox, so no window from one test carries into the next. Leaving by the Close button or File,
 * Close brings frmAbout640x480 back. The close box ends the program with status 0, and clicking
 * the logo opens the support link window beside it.
 */
#include "config/frmabout640x480.h"
#include "config/frmcredits.h"
#include "config/frmurlquorlixwebsupport.h"
#include "configtestsupport.h"
#include "support/messageboxrecorder.h"
#include "platform/core/runtimeerror.h"
#include "platform/forms.h"
#include "platform/units.h"
#include "support/controls.h"
#include "support/formcheck.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The design with the texts the window's load puts into its labels.
forms::Design loaded()
{
    // Starts from the static design, so every control not listed below keeps its designed caption
    // in the expectation.
    forms::Design design = frmCredits::design();
    // Pairs a control name with the text load puts into it; lblDisclaimer takes a null QString, so
    // the window is expected to show it empty.
    const std::pair<const char *, QString> texts[] = {
        {"lblVersion", QStringLiteral("Version 1.0.150")},
        {"lblCompanyName", QStringLiteral("Quorlix Software")},
        {"lblCompanyAddressLine1", QStringLiteral("1 Example Plaza")},
        {"lblCompanyAddressLine2", QStringLiteral("Suite 150")},
        {"lblCompanyCityStateZip", QStringLiteral("Springfield, ST 00000")},
        {"lblCompanyTelephone", QStringLiteral("Telephone: (555) 555-0150")},
        {"lblCompanyFax", QStringLiteral("Fax: (555) 555-0151")},
        {"lblDisclaimer", QString()},
    };
    // Every control is checked against every pair; a listed name that matches no control changes
    // nothing, so a renamed label would be compared against its designed caption.
    for (forms::Control &control : design.controls) {
        for (const auto &[name, text] : texts) {
            if (QLatin1String(control.name) == QLatin1String(name))
                control.caption = text;
        }
    }
    return design;
}

} // namespace

// The about window: what it shows, and where each way out leads.
class TestFrmCredits : public QObject
{
    Q_OBJECT

    std::unique_ptr<configtest::Sandbox> m_sandbox;
    // Created in init and reset in cleanup after the windows are gone, so boxes raised while
    // closing are still recorded.
    std::unique_ptr<testkit::MessageBoxRecorder> m_boxes;

    // Returns null when the window never becomes exposed; each caller QVERIFYs the result, so a
    // test stops before touching widgets of a window that is not on screen.
    frmCredits *openShown()
    {
        frmCredits::showForm();
        frmCredits *form = frmCredits::instance();
        return QTest::qWaitForWindowExposed(form) ? form : nullptr;
    }

    // Looks the control up in the current instance; the default source_location makes a failed
    // lookup report the calling test line rather than this helper.
    template<class T>
    T *control(const char *name, std::source_location where = std::source_location::current()) const
    {
        return testkit::control<T>(frmCredits::instance(), QLatin1String(name), where);
    }

private slots:
    void init()
    {
        m_sandbox = std::make_unique<configtest::Sandbox>();
        m_boxes = std::make_unique<testkit::MessageBoxRecorder>();
    }

    // The order matters: windows are unloaded first, their deferred deletes are flushed, and
    // qWait(10) lets queued events run, all while the recorder and sandbox still exist to catch
    // whatever closing does.
    void cleanup()
    {
        frmURLQUORLIXWEBSUPPORT::unload();
        frmCredits::unload();
        frmAbout640x480::unload();
        configtest::flushDeletes();
        QTest::qWait(10);
        m_boxes.reset();
        m_sandbox.reset();
    }

    void laidOutAsDesignedWithTheMakersLines()
    {
        frmCredits *form = openShown();
        QVERIFY(form);
        // An empty list means the window matches the loaded design; otherwise each mismatch
        // becomes one line of the failure message.
        const QStringList differences = formcheck::differences(form, loaded());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        QCOMPARE(form->windowTitle(), QStringLiteral("About Quorlix Software Video Screensaver - Program Copyright"));
        // centredTopLeft takes twips, so the window's pixel size is converted first; the position
        // must equal the centred top-left for that size.
        QCOMPARE(form->pos(), rt::centredTopLeft(rt::pixelsToTwipsX(form->width()), rt::pixelsToTwipsY(form->height())));
        // The logo is as large as its picture box, and a link.
        auto *picture = control<QLabel>("Picture1");
        QVERIFY(!picture->pixmap().isNull());
        // The design size of 2340 by 1770 twips is converted per axis, so at 15 twips per pixel
        // the pixmap would be 156 by 118 pixels.
        QCOMPARE(picture->pixmap().size(), QSize(rt::twipsToPixelsX(2340), rt::twipsToPixelsY(1770)));
        // BitmapCursor means a cursor built from a pixmap rather than one of Qt's standard shapes.
        QCOMPARE(picture->cursor().shape(), Qt::BitmapCursor);
        QVERIFY(picture->toolTip().endsWith(QStringLiteral("go to https://www.quorlix.example/")));
        // cutCaptions returns the captions that do not fit their controls; none may be clipped.
        QCOMPARE(configtest::cutCaptions(form), QStringList());
    }

    void versionHasNoLeadingZeros()
    {
        // The expected text has no leading zeros in any part of the version.
        QCOMPARE(frmCredits::versionText(), QStringLiteral("Version 1.0.150"));
    }

    // Both rows must end the same way; only the route out differs.
    void closeBringsTheLauncherBack_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Close button") << false;
        QTest::newRow("File, Close") << true;
    }
    void closeBringsTheLauncherBack()
    {
        QFETCH(bool, byMenu);
        frmCredits *form = openShown();
        QVERIFY(form);
        // The launcher is not loaded while the credits window is up, so its presence afterwards
        // shows that closing loaded it.
        QVERIFY(!frmAbout640x480::isLoaded());
        if (byMenu)
            QVERIFY(configtest::clickMenu(form, QStringLiteral("&File"), QStringLiteral("&Close")));
        else
            QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        QVERIFY(!frmCredits::isLoaded());
        QVERIFY(frmAbout640x480::isLoaded());
        QVERIFY(frmAbout640x480::get()->isVisible());
        // After deferred deletes and 50 ms of events, the program must still not be ending,
        // because the launcher is now loaded and visible.
        configtest::flushDeletes();
        QTest::qWait(50);
        QVERIFY(!rt::ending());
    }

    void closeBoxEndsTheProgram()
    {
        frmCredits *form = openShown();
        QVERIFY(form);
        // Unlike the button and menu, the close box brings nothing back, so no window remains
        // loaded.
        configtest::clickCloseBox(form);
        QVERIFY(!frmCredits::isLoaded());
        QVERIFY(!frmAbout640x480::isLoaded());
        configtest::flushDeletes();
        // QTRY_VERIFY polls because the end may arrive through queued events rather than at once.
        QTRY_VERIFY(rt::ending());
        QCOMPARE(rt::endStatus(), 0);
    }

    void logoOpensTheSupportWindowAndTheAboutWindowStays()
    {
        QVERIFY(openShown());
        QTest::mouseClick(control<QLabel>("Picture1"), Qt::LeftButton);
        QVERIFY(frmURLQUORLIXWEBSUPPORT::isLoaded());
        QVERIFY(frmURLQUORLIXWEBSUPPORT::instance()->isVisible());
        // The support window is given the address without a trailing slash.
        QCOMPARE(frmURLQUORLIXWEBSUPPORT::instance()->address(), QStringLiteral("https://www.quorlix.example"));
        QVERIFY(frmCredits::isLoaded());
        // Closing the support window leaves the about window and the program.
        configtest::clickCloseBox(frmURLQUORLIXWEBSUPPORT::instance());
        configtest::flushDeletes();
        QTest::qWait(50);
        // The credits window must survive both the logo click and the support window's closing.
        QVERIFY(frmCredits::isLoaded());
        QVERIFY(!rt::ending());
    }

    void cornerLabelShowsCreditsOnDoubleClick()
    {
        QVERIFY(openShown());
        auto *corner = control<QLabel>("Label4");
        // A single click at (3, 3) raises nothing; the double click at the same point must raise
        // exactly one box, titled Credits and styled as information.
        QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(m_boxes->isEmpty());
        QTest::mouseDClick(corner, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(m_boxes->size(), 1);
        QCOMPARE(m_boxes->boxes()[0].title, QStringLiteral("Credits"));
        QCOMPARE(m_boxes->boxes()[0].style, int(rt::MsgBoxInformation));
    }
};

// QTEST_MAIN creates a full application object, which the windows need.
QTEST_MAIN(TestFrmCredits)
#include "tst_frmcredits.moc"
