/*
 * Tests the two web link windows through one table. Window bundles each one's static open,
 * instance, isLoaded and design functions with the name of its picture label, so each test body
 * runs unchanged for both windows. init installs a hook that records every address handed over
 * instead of passing it to the desktop, and turns off quitting when no window is loaded, so a
 * window closing does not end the test program. cleanup removes the hook and unloads both windows.
 * Tests cover layout with the address filled in, opening by button or link, closing without
 * opening anything, and reuse of a single instance.
 */
#include "config/frmurlaction.h"
#include "config/frmurlquorlixwebsupport.h"
#include "configtestsupport.h"
#include "platform/core/runtimeerror.h"
#include "platform/forms.h"
#include "platform/shellservices.h"
#include "platform/units.h"
#include "support/formcheck.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Each member wraps a static function of one window class, so tests can open, query and compare
// either window the same way.
struct Window
{
    std::function<void()> open;
    std::function<LinkWindow *()> instance;
    std::function<bool()> isLoaded;
    std::function<const forms::Design &()> design;
    // Object name of the logo label, which differs between the two windows.
    const char *picture;
};

Window urlAction()
{
    // Both instances are cast to LinkWindow so that openShown and the tests can share one pointer
    // type.
    return {frmURLACTION::showForm, [] { return static_cast<LinkWindow *>(frmURLACTION::instance()); },
            frmURLACTION::isLoaded, frmURLACTION::design, "Picture1"};
}

Window support()
{
    return {frmURLQUORLIXWEBSUPPORT::showForm,
            [] { return static_cast<LinkWindow *>(frmURLQUORLIXWEBSUPPORT::instance()); },
            frmURLQUORLIXWEBSUPPORT::isLoaded, frmURLQUORLIXWEBSUPPORT::design, "Image1"};
}

} // namespace

// Lets Window be a test data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Window)

// The two web link windows: the address they show, how it is handed to the
// desktop, and how they close.
class TestLinkWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<configtest::Sandbox> m_sandbox;
    // Addresses handed to the hook, in call order; cleared in init.
    QStringList m_opened;

    LinkWindow *openShown(const Window &w)
    {
        w.open();
        LinkWindow *form = w.instance();
        return QTest::qWaitForWindowExposed(form) ? form : nullptr;
    }

    // Shared rows for the layout test: each window with the address it shows and its expected
    // title.
    void windows()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("caption");
        QTest::newRow("web site") << urlAction() << "https://www.quorlix.example/" << "Go to https://www.quorlix.example/";
        QTest::newRow("support") << support() << "https://www.quorlix.example" << "Go to Web based support";
    }

private slots:
    void init()
    {
        m_sandbox = std::make_unique<configtest::Sandbox>();
        // The windows' own closing, not the program's end, is looked at here.
        forms::quitWhenNoneLoaded(false);
        m_opened.clear();
        // The hook replaces the desktop call, so no browser opens during tests.
        setHyperJumpHook([this](const QString &url) {
            m_opened << url;
            return 42;
        });
    }

    void cleanup()
    {
        // An empty hook removes the recorder before the windows are unloaded.
        setHyperJumpHook({});
        frmURLACTION::unload();
        frmURLQUORLIXWEBSUPPORT::unload();
        configtest::flushDeletes();
        m_sandbox.reset();
    }

    void laidOutWithTheAddress_data() { windows(); }
    void laidOutWithTheAddress()
    {
        QFETCH(Window, window);
        QFETCH(QString, address);
        QFETCH(QString, caption);
        LinkWindow *form = openShown(window);
        QVERIFY(form);
        forms::Design expected = window.design();
        // Both the read-only text box and the link label carry the address; the title comes from
        // the row.
        for (forms::Control &control : expected.controls) {
            if (QLatin1String(control.name) == QLatin1String("Text1") || QLatin1String(control.name) == QLatin1String("lblLink"))
                control.caption = address;
        }
        expected.caption = caption;
        const QStringList differences = formcheck::differences(form, expected);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        QCOMPARE(form->pos(), rt::centredTopLeft(rt::pixelsToTwipsX(form->width()), rt::pixelsToTwipsY(form->height())));

        auto *text = form->findChild<QLineEdit *>(QStringLiteral("Text1"));
        // The box must be read-only and disabled, so the address cannot be edited.
        QVERIFY(text->isReadOnly());
        QVERIFY(!text->isEnabled());
        // The label looks and points like a link: the button's hand.
        auto *link = form->findChild<QLabel *>(QStringLiteral("lblLink"));
        auto *button = form->findChild<QPushButton *>(QStringLiteral("Command1"));
        QVERIFY(link->font().underline());
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(button->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(link->cursor().shape(), Qt::BitmapCursor);
        // The same cacheKey means the link and the button share one pixmap, so both show the
        // identical hand cursor.
        QCOMPARE(link->cursor().pixmap().cacheKey(), button->cursor().pixmap().cacheKey());
        // The whole address shows, inside the window.
        QVERIFY(link->width() >= link->fontMetrics().horizontalAdvance(address));
        QVERIFY(link->parentWidget()->rect().contains(link->geometry()));
        auto *logo = form->findChild<QLabel *>(QLatin1String(window.picture));
        QVERIFY(!logo->pixmap().isNull());
        QVERIFY(logo->parentWidget()->rect().contains(logo->geometry()));
        QCOMPARE(configtest::cutCaptions(form), QStringList());
    }

    void buttonAndLinkOpenTheAddressAndClose_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("byLink");
        QTest::newRow("web site, button") << urlAction() << "https://www.quorlix.example/" << false;
        QTest::newRow("web site, link") << urlAction() << "https://www.quorlix.example/" << true;
        QTest::newRow("support, button") << support() << "https://www.quorlix.example" << false;
        QTest::newRow("support, link") << support() << "https://www.quorlix.example" << true;
    }
    void buttonAndLinkOpenTheAddressAndClose()
    {
        QFETCH(Window, window);
        QFETCH(QString, address);
        QFETCH(bool, byLink);
        LinkWindow *form = openShown(window);
        QVERIFY(form);
        if (byLink)
            QTest::mouseClick(form->findChild<QLabel *>(QStringLiteral("lblLink")), Qt::LeftButton);
        else
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        // Exactly one address, the row's own, is handed over, and the window unloads afterwards.
        QCOMPARE(m_opened, QStringList{address});
        QVERIFY(!window.isLoaded());
    }

    // Whether the desktop opened the address is not checked.
    void closesWhenTheDesktopRefuses()
    {
        // The hook now answers with a different result; the window must still close after one
        // hand-over.
        setHyperJumpHook([this](const QString &url) {
            m_opened << url;
            return 2;
        });
        LinkWindow *form = openShown(urlAction());
        QVERIFY(form);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(!frmURLACTION::isLoaded());
    }

    void closingOpensNothing_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("web site, File, Close") << urlAction() << true;
        QTest::newRow("web site, close box") << urlAction() << false;
        QTest::newRow("support, File, Close") << support() << true;
        QTest::newRow("support, close box") << support() << false;
    }
    void closingOpensNothing()
    {
        QFETCH(Window, window);
        QFETCH(bool, byMenu);
        LinkWindow *form = openShown(window);
        QVERIFY(form);
        if (byMenu)
            QVERIFY(configtest::clickMenu(form, QStringLiteral("&File"), QStringLiteral("&Close")));
        else
            configtest::clickCloseBox(form);
        QVERIFY(!window.isLoaded());
        QVERIFY(m_opened.isEmpty());
    }

    void openingAgainShowsTheSameWindow()
    {
        LinkWindow *first = openShown(urlAction());
        QVERIFY(first);
        // Showing the window again must return the same instance rather than a second window.
        QCOMPARE(openShown(urlAction()), first);
    }
};

QTEST_MAIN(TestLinkWindows)
#include "tst_linkwindows.moc"
