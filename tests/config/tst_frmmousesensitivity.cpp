/*
 * Tests the mouse sensitivity dialog, which keeps a horizontal scroll bar and a text box in step.
 * It reads the stored value when it is constructed and writes it on Close or File, Exit And Save
 * Changes. The Dialog helper constructs the form directly and finds its bar, box and close button.
 * run() then shows the dialog modally with exec(), and drives it from zero-delay timers so every
 * click happens inside the dialog's own event loop. part() finds a scroll bar's arrows, page areas
 * or thumb through the current style, so clicks land on the intended piece under any style.
 * Settings live in a per-test sandbox.
 */
#include "config/frmmousesensitivity.h"
#include "configtestsupport.h"
#include "support/messageboxrecorder.h"
#include "platform/formkit.h"
#include "platform/units.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "support/controls.h"
#include "support/formcheck.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Setting name under the application section; every test reads and writes only this key.
const QString Key = QStringLiteral("MouseSensitivity");

// The "<missing>" default tells apart a key that was never written from one holding any real text.
QString stored()
{
    return GetSetting(settings::Application, settings::Section, Key, QStringLiteral("<missing>"));
}

// Builds the same style option the bar paints with, so subControlRect returns each part where it
// is drawn; without the slider position, the thumb rectangle would not follow the current value.
QRect part(QScrollBar *bar, QStyle::SubControl which)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, which, bar);
}

} // namespace

// The mouse sensitivity dialog as the settings dialog opens it: modal.
class TestFrmMouseSensitivity : public QObject
{
    Q_OBJECT

    std::unique_ptr<configtest::Sandbox> m_sandbox;
    std::unique_ptr<testkit::MessageBoxRecorder> m_boxes;

    // Members are initialised in declaration order: form is constructed first, so the three
    // lookups below can search it.
    struct Dialog
    {
        std::unique_ptr<frmMouseSensitivity> form = std::make_unique<frmMouseSensitivity>();
        QScrollBar *bar = testkit::control<QScrollBar>(form.get(), QStringLiteral("hscMouseSensitivity"));
        QLineEdit *box = testkit::control<QLineEdit>(form.get(), QStringLiteral("txtMouseSensitivity"));
        QPushButton *close = testkit::control<QPushButton>(form.get(), QStringLiteral("Command2"));

        // Shows it modally, as its opener does; `act` runs inside, and the
        // result is what exec() gave.
        int run(const std::function<void()> &act)
        {
            // The timer fires once exec's loop is running; act runs only after the window is
            // exposed. If the dialog is still visible afterwards, a second timer calls done(-1),
            // so exec returns -1 instead of waiting forever.
            QTimer::singleShot(0, form.get(), [this, act] {
                if (QTest::qWaitForWindowExposed(form.get()))
                    act();
                if (form->isVisible())
                    QTimer::singleShot(0, form.get(), [this] { form->done(-1); });
            });
            // Returns Accepted or Rejected when act closed the dialog, or -1 when the fallback
            // timer did.
            return form->exec();
        }

        // Drags the thumb to the right end and lets go.
        void dragToTheRightEnd()
        {
            // Pressing at the thumb's centre grabs the thumb; a press on the track would page
            // instead of drag.
            const QPoint start = part(bar, QStyle::SC_ScrollBarSlider).center();
            QTest::mousePress(bar, Qt::LeftButton, {}, start);
            // The last pixel column lies past the track, but a held thumb follows the mouse and
            // the value stops at the maximum, 500.
            const QPoint end(bar->width() - 1, start.y());
            // Moving halfway first gives the bar an intermediate drag position before the final
            // move.
            QTest::mouseMove(bar, QPoint(bar->width() / 2, start.y()));
            QTest::mouseMove(bar, end);
            QTest::mouseRelease(bar, Qt::LeftButton, {}, end);
        }
    };

private slots:
    void init()
    {
        m_sandbox = std::make_unique<configtest::Sandbox>();
        // The sandbox must be usable before the dialog reads its setting.
        QVERIFY(m_sandbox->isValid());
        m_boxes = std::make_unique<testkit::MessageBoxRecorder>();
    }

    void cleanup()
    {
        m_boxes.reset();
        m_sandbox.reset();
    }

    void laidOutAsDesigned()
    {
        Dialog d;
        // Load puts the stored value, by default 4, into the box.
        forms::Design loaded = frmMouseSensitivity::design();
        for (forms::Control &control : loaded.controls) {
            if (QLatin1String(control.name) == QLatin1String("txtMouseSensitivity"))
                control.caption = QStringLiteral("4");
        }
        const QStringList differences = formcheck::differences(d.form.get(), loaded);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        QCOMPARE(d.form->pos(), rt::centredTopLeft(rt::pixelsToTwipsX(d.form->width()), rt::pixelsToTwipsY(d.form->height())));
        // The scale runs from 4 to 500, with arrows stepping 1 and page clicks stepping 10;
        // stepsOfTheBar depends on these steps.
        QCOMPARE(d.bar->minimum(), 4);
        QCOMPARE(d.bar->maximum(), 500);
        QCOMPARE(d.bar->singleStep(), 1);
        QCOMPARE(d.bar->pageStep(), 10);
        QCOMPARE(configtest::cutCaptions(d.form.get()), QStringList());
    }

    void loadShowsTheStoredValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("position");
        // A null value means the row stores nothing, so the dialog sees the key missing.
        QTest::newRow("nothing stored: 4 at the left end") << QString() << "4" << 4;
        QTest::newRow("37") << "37" << "37" << 37;
        QTest::newRow("the right end") << "500" << "500" << 500;
        // The box shows the stored text; the bar takes it to the nearest integer.
        QTest::newRow("4.5 halves to even") << "4.5" << "4.5" << 4;
        QTest::newRow("12.5 halves to even") << "12.5" << "12" << 12;
        // Off the scale or no number: the scale's nearest value, which Close stores.
        QTest::newRow("below the scale") << "1" << "4" << 4;
        QTest::newRow("above the scale") << "900" << "500" << 500;
        QTest::newRow("no number") << "abc" << "4" << 4;
        QTest::newRow("beyond 16 bits") << "70000" << "4" << 4;
    }
    void loadShowsTheStoredValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(int, position);
        if (!value.isNull())
            SaveSetting(settings::Application, settings::Section, Key, value);
        Dialog d;
        QCOMPARE(d.box->text(), shown);
        QCOMPARE(d.bar->value(), position);
        // None of these inputs may raise a message box.
        QVERIFY(m_boxes->isEmpty());
    }

    void closeStoresTheValueShown()
    {
        Dialog d;
        // With nothing stored, Close accepts the dialog and writes the default "4" it shows.
        const int result = d.run([&] { QTest::mouseClick(d.close, Qt::LeftButton); });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(stored(), QStringLiteral("4"));
    }

    void rightEndAndCloseStores500()
    {
        Dialog d;
        d.run([&] {
            d.dragToTheRightEnd();
            // Releasing the thumb at the right end must already put 500 in the box before Close is
            // clicked.
            QCOMPARE(d.box->text(), QStringLiteral("500"));
            QTest::mouseClick(d.close, Qt::LeftButton);
        });
        QCOMPARE(stored(), QStringLiteral("500"));
    }

    void theBoxFollowsWhenTheThumbIsLetGo()
    {
        Dialog d;
        d.run([&] {
            const QPoint start = part(d.bar, QStyle::SC_ScrollBarSlider).center();
            QTest::mousePress(d.bar, Qt::LeftButton, {}, start);
            QTest::mouseMove(d.bar, QPoint(d.bar->width() / 2, start.y()));
            // Dragging is not yet a change.
            QCOMPARE(d.box->text(), QStringLiteral("4"));
            QTest::mouseRelease(d.bar, Qt::LeftButton, {}, QPoint(d.bar->width() / 2, start.y()));
            // Halfway along 4 to 500 lands well above 100; the exact value depends on the style's
            // track, so only that bound and box matching bar are checked.
            QVERIFY(d.box->text().toInt() > 100);
            QCOMPARE(d.box->text(), QString::number(d.bar->value()));
            // Rejecting ends exec here, so the fallback done(-1) never runs.
            d.form->reject();
        });
    }

    void stepsOfTheBar_data()
    {
        QTest::addColumn<int>("subControl");
        QTest::addColumn<QString>("shown");
        // Starting from 37: the arrows give 38 and 36, and the page areas on either side of the
        // thumb give 47 and 27.
        QTest::newRow("right arrow: one") << int(QStyle::SC_ScrollBarAddLine) << "38";
        QTest::newRow("left arrow: one") << int(QStyle::SC_ScrollBarSubLine) << "36";
        QTest::newRow("right of the thumb: ten") << int(QStyle::SC_ScrollBarAddPage) << "47";
        QTest::newRow("left of the thumb: ten") << int(QStyle::SC_ScrollBarSubPage) << "27";
    }
    void stepsOfTheBar()
    {
        QFETCH(int, subControl);
        QFETCH(QString, shown);
        // 37 sits far enough from both ends that a step of 10 either way stays inside 4 to 500.
        SaveSetting(settings::Application, settings::Section, Key, QStringLiteral("37"));
        Dialog d;
        d.run([&] {
            const QRect where = part(d.bar, QStyle::SubControl(subControl));
            // An empty rectangle means the style has no such part, and the click below would test
            // nothing.
            QVERIFY(!where.isEmpty());
            QTest::mouseClick(d.bar, Qt::LeftButton, {}, where.center());
            QCOMPARE(d.box->text(), shown);
            // The save item writes the box text; stored() is compared only after exec has
            // returned.
            QVERIFY(configtest::clickMenu(d.form.get(), QStringLiteral("&File"), QStringLiteral("Exit And &Save Changes")));
        });
        QCOMPARE(stored(), shown);
    }

    void leavingWithoutSavingKeepsTheOldValue_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("how");
        QTest::newRow("nothing stored, File menu") << QString() << "menu";
        QTest::newRow("37 stored, File menu") << "37" << "menu";
        QTest::newRow("37 stored, close box") << "37" << "close box";
        // No Cancel button is visible, so Escape leaves the dialog open.
        QTest::newRow("37 stored, Escape then File menu") << "37" << "escape";
    }
    void leavingWithoutSavingKeepsTheOldValue()
    {
        QFETCH(QString, before);
        QFETCH(QString, how);
        if (!before.isNull())
            SaveSetting(settings::Application, settings::Section, Key, before);
        Dialog d;
        const int result = d.run([&] {
            // Moving to 500 first makes any unwanted save visible in the stored value.
            d.dragToTheRightEnd();
            QCOMPARE(d.box->text(), QStringLiteral("500"));
            if (how == u"close box") {
                configtest::clickCloseBox(d.form.get());
                // The close box ends exec by itself, so this route skips the menu.
                return;
            }
            if (how == u"escape") {
                // Escape goes to the bar; the dialog must stay shown, and the row then leaves by
                // the menu like the others.
                QTest::keyClick(d.bar, Qt::Key_Escape);
                QVERIFY(d.form->isVisible());
            }
            QVERIFY(configtest::clickMenu(d.form.get(), QStringLiteral("&File"), QStringLiteral("Exit &Without Saving Changes")));
        });
        // Every route must reject, and the setting must be exactly as before, so a key that was
        // missing stays missing.
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(stored(), before.isNull() ? QStringLiteral("<missing>") : before);
    }
};

QTEST_MAIN(TestFrmMouseSensitivity)
#include "tst_frmmousesensitivity.moc"
