/*
 * Tests the forms kit, which builds a forms::Dialog window from a forms::Design table of menus and
 * controls and gives it shared behaviour. everyKind supplies a design with every control kind, and
 * Shown holds a dialog built from it, records which of its two command buttons were clicked and
 * shows it. The tests compare the built window with its design through formcheck, then cover
 * stacking order, option groups, Enter and Escape, key preview, help on a right-button release,
 * handler arguments and deletion while a handler runs. A MessageBoxRecorder captures message boxes
 * and is cleared before each test.
 */
#include "platform/formkit.h"
#include "platform/messagebox.h"
#include "platform/units.h"
#include "support/formcheck.h"
#include "support/messageboxrecorder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

using forms::Kind;

// A form with one control of every kind, containers, and entries that are
// hidden, disabled, in another font or out of creation order in the tabs.
forms::Design everyKind(forms::SizeRule sizeRule = forms::SizeRule::ClientArea)
{
    // Positions and sizes are in twips, as the overlap test shows by converting them with
    // twipsToPixels. sizeRule lets the build test run the same table under both rules and defaults
    // to ClientArea.
    return {
        .name = "frmSample",
        .caption = "Sample",
        .width = 6000,
        .height = 4500,
        .sizeRule = sizeRule,
        .font = {.name = "MS Sans Serif", .size = 8},
        .menus = {
            {.name = "mnuFile",
             .caption = "&File",
             .children = {
                 {.name = "mnuOpen", .caption = "&Open"},
                 {.name = "mnuSep1", .caption = "-"},
                 {.name = "mnuRecent", .caption = "&Recent", .children = {{.name = "mnuRecent1", .caption = "&1"}}},
                 {.name = "mnuSecret", .caption = "&Secret", .visible = false},
                 {.name = "mnuClose", .caption = "&Close", .enabled = false},
             }},
            {.name = "mnuHelp", .caption = "&Help"},
        },
        .controls = {
            {.name = "fraA", .kind = Kind::Frame, .caption = "A", .rect = {120, 120, 2400, 1500}, .tabIndex = 0},
            {.name = "optA1", .kind = Kind::OptionButton, .container = "fraA", .caption = "A1", .rect = {120, 300, 1500, 255}, .tabIndex = 1},
            {.name = "optA2", .kind = Kind::OptionButton, .container = "fraA", .caption = "A2", .rect = {120, 660, 1500, 255}, .tabIndex = 2},
            {.name = "fraB", .kind = Kind::Frame, .caption = "B", .rect = {2640, 120, 2400, 1500}, .tabIndex = 3},
            {.name = "optB1", .kind = Kind::OptionButton, .container = "fraB", .caption = "B1", .rect = {120, 300, 1500, 255}, .tabIndex = 4},
            {.name = "lblTitle",
             .kind = Kind::Label,
             .caption = "Title",
             .rect = {120, 1700},
             .tabIndex = 5,
             .font = {.name = "Arial", .size = 12, .bold = true},
             .alignment = forms::Align::Centre,
             .autoSize = true,
             .help = "About the title."},
            {.name = "txtName", .kind = Kind::TextBox, .caption = "name", .rect = {120, 2200, 2000, 315}, .tabIndex = 6,
             .alignment = forms::Align::Right},
            {.name = "chkHidden", .kind = Kind::CheckBox, .caption = "Hidden", .rect = {2300, 2200, 1200, 255}, .tabIndex = 8, .visible = false},
            {.name = "chkOff", .kind = Kind::CheckBox, .caption = "Off", .rect = {3600, 2200, 1200, 255}, .tabIndex = 9,
             .enabled = false, .help = "Off."},
            // Made after the two boxes above, yet before them in the tabs.
            {.name = "chkOn", .kind = Kind::CheckBox, .caption = "On", .rect = {4800, 2200, 1000, 255}, .tabIndex = 7, .toolTip = "A tip"},
            {.name = "lstItems", .kind = Kind::ListBox, .rect = {120, 2600, 2000, 900}, .tabIndex = 10, .help = "The items."},
            {.name = "Drive1", .kind = Kind::DriveListBox, .rect = {2300, 2600, 1500, 315}, .tabIndex = 11},
            {.name = "Dir1", .kind = Kind::DirListBox, .rect = {2300, 3000, 1500, 600}, .tabIndex = 12},
            {.name = "File1", .kind = Kind::FileListBox, .rect = {3900, 2600, 1500, 1000}, .tabIndex = 13},
            {.name = "hscSpeed", .kind = Kind::HScrollBar, .rect = {120, 3600, 2000, 255}, .tabIndex = 14},
            {.name = "vscLevel", .kind = Kind::VScrollBar, .rect = {5500, 2600, 255, 1000}, .tabIndex = 15},
            {.name = "sldVolume", .kind = Kind::VerticalSlider, .rect = {5500, 120, 400, 1500}, .tabIndex = 16},
            {.name = "sldBalance", .kind = Kind::HorizontalSlider, .rect = {2300, 3700, 1500, 400}, .tabIndex = 17},
            {.name = "prgCopy", .kind = Kind::ProgressBar, .rect = {120, 3950, 2000, 255}},
            {.name = "picLogo", .kind = Kind::PictureBox, .rect = {3900, 3700, 600, 600}},
            {.name = "imgIcon", .kind = Kind::Image, .rect = {4600, 3700, 600, 600}},
            {.name = "cmdOk", .kind = Kind::CommandButton, .caption = "&Ok", .rect = {2300, 4100, 900, 300}, .tabIndex = 18},
            {.name = "cmdCancel", .kind = Kind::CommandButton, .caption = "&Cancel", .rect = {3300, 4100, 900, 300},
             .tabIndex = 19, .help = "Cancel."},
            {.name = "tmrTick", .kind = Kind::Timer, .enabled = false, .interval = 125},
        },
    };
}

// A dialog built from a design, plus the names of the command buttons clicked, in order.
struct Shown
{
    // Owns the dialog, so it is deleted when the Shown goes out of scope.
    std::unique_ptr<forms::Dialog> form;
    QStringList pressed;

    // The click handlers capture this, so a Shown has to stay where it was built for pressed to be
    // filled.
    explicit Shown(const forms::Design &design) : form(std::make_unique<forms::Dialog>(design))
    {
        for (const char *name : {"cmdOk", "cmdCancel"}) {
            auto *button = forms::control<QPushButton>(form.get(), name);
            // name points to a string literal, which lives for the whole program, so the handler
            // can keep it.
            forms::on(button, &QPushButton::clicked, form.get(), [this, name] { pressed.append(QLatin1String(name)); });
        }
    }

    bool show()
    {
        form->show();
        form->activateWindow();
        // Returns whether the window became active; the key tests need an active window before
        // focus and key clicks work.
        return QTest::qWaitForWindowActive(form.get());
    }

    template<class T>
    T *control(const char *name) const
    {
        return forms::control<T>(form.get(), name);
    }
};

} // namespace

// The form kit: a table of controls built into a window, and the behaviours
// every form shares.
class TestFormKit : public QObject
{
    Q_OBJECT

    testkit::MessageBoxRecorder m_boxes;

private slots:
    // Each test sees only the message boxes it caused.
    void init() { m_boxes.clear(); }

    void everyKindIsBuiltAsDesigned_data()
    {
        QTest::addColumn<int>("sizeRule");
        QTest::newRow("size under the menu bar") << int(forms::SizeRule::ClientArea);
        QTest::newRow("size with the menu bar") << int(forms::SizeRule::WholeWindow);
    }

    void everyKindIsBuiltAsDesigned()
    {
        QFETCH(int, sizeRule);
        // The same design is built once under each size rule.
        const forms::Design design = everyKind(forms::SizeRule(sizeRule));
        Shown d(design);
        QVERIFY(d.show());
        // An empty list means the window matched the design; otherwise the lines are joined into
        // the failure message.
        const QStringList differences = formcheck::differences(d.form.get(), design);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
        // The client area lies under the menu bar in both cases.
        const QWidget *client = forms::clientArea(d.form.get());
        const int barHeight = d.form->findChild<QMenuBar *>()->height();
        QVERIFY(barHeight > 0);
        // The client area starts just below the menu bar and ends at the bottom of the form.
        QCOMPARE(client->y(), barHeight);
        QCOMPARE(d.form->height(), client->y() + client->height());
    }

    void laterEntriesLieAbove()
    {
        // The second button covers the first where they overlap.
        const forms::Design design{
            .name = "frmOverlap",
            .width = 3000,
            .height = 1500,
            .controls = {
                {.name = "lblUnder", .kind = Kind::Label, .caption = "under", .rect = {120, 120, 1500, 300}},
                {.name = "cmdOk", .kind = Kind::CommandButton, .caption = "Ok", .rect = {600, 120, 1500, 375}},
                {.name = "cmdCancel", .kind = Kind::CommandButton, .caption = "Cancel", .rect = {120, 600, 900, 375}},
            },
        };
        forms::Dialog form(design);
        const QWidget *client = forms::clientArea(&form);
        // In client coordinates, 900 by 200 twips lies inside both lblUnder (x 120 to 1620, y 120
        // to 420) and cmdOk (x 600 to 2100, y 120 to 495), so childAt has to return the entry made
        // later.
        const QPoint overlap(rt::twipsToPixelsX(900), rt::twipsToPixelsY(200));
        QCOMPARE(client->childAt(overlap), forms::control<QPushButton>(&form, "cmdOk"));
    }

    void optionGroupIsItsContainer()
    {
        Shown d(everyKind());
        auto *a1 = d.control<QRadioButton>("optA1");
        auto *a2 = d.control<QRadioButton>("optA2");
        auto *b1 = d.control<QRadioButton>("optB1");
        // Clicks 8 pixels from the left edge at half height, so the press lands on the button and
        // not beside it.
        QTest::mouseClick(a1, Qt::LeftButton, {}, QPoint(8, a1->height() / 2));
        QTest::mouseClick(b1, Qt::LeftButton, {}, QPoint(8, b1->height() / 2));
        QVERIFY(a1->isChecked());
        QVERIFY(b1->isChecked());
        // Checking A2 unchecks A1 in the same frame, while B1 in the other frame stays checked.
        QTest::mouseClick(a2, Qt::LeftButton, {}, QPoint(8, a2->height() / 2));
        QVERIFY(!a1->isChecked());
        QVERIFY(a2->isChecked());
        QVERIFY(b1->isChecked());
    }

    void setOptionCanLeaveNoneSelected()
    {
        Shown d(everyKind());
        auto *a1 = d.control<QRadioButton>("optA1");
        auto *a2 = d.control<QRadioButton>("optA2");
        forms::setOption(a1, true);
        QVERIFY(a1->isChecked() && !a2->isChecked());
        // Unchecking in code leaves neither button of the group checked.
        forms::setOption(a1, false);
        QVERIFY(!a1->isChecked() && !a2->isChecked());
        // The group still holds: selecting one deselects the other.
        forms::setOption(a2, true);
        forms::setOption(a1, true);
        QVERIFY(a1->isChecked() && !a2->isChecked());
    }

    void enterAndEscape_data()
    {
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<QString>("cancelButton");
        QTest::addColumn<bool>("focusedAnswersEnter");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("pressed");
        const QString none;
        const QString text = QStringLiteral("txtName");
        const QString ok = QStringLiteral("cmdOk");
        const QString cancel = QStringLiteral("cmdCancel");
        // An empty name means no button is set for that role, or that no click is expected.
        QTest::newRow("Escape, no Cancel button") << none << none << true << text << int(Qt::Key_Escape) << none;
        QTest::newRow("Escape on a button, no Cancel button") << none << none << true << ok << int(Qt::Key_Escape) << none;
        QTest::newRow("Escape presses Cancel") << none << cancel << true << text << int(Qt::Key_Escape) << cancel;
        QTest::newRow("Enter, no Default button") << none << none << true << text << int(Qt::Key_Return) << none;
        QTest::newRow("Enter presses Default") << ok << none << true << text << int(Qt::Key_Return) << ok;
        QTest::newRow("keypad Enter presses Default") << ok << none << true << text << int(Qt::Key_Enter) << ok;
        QTest::newRow("Enter on a focused button") << none << none << true << cancel << int(Qt::Key_Return) << cancel;
        QTest::newRow("Enter on a focused button, Default elsewhere") << ok << none << true << cancel << int(Qt::Key_Return) << cancel;
        // When a focused button is set to ignore Enter and no Default button exists, nothing is
        // pressed.
        QTest::newRow("Enter on a focused button, ignored") << none << none << false << cancel << int(Qt::Key_Return) << none;
    }

    void enterAndEscape()
    {
        QFETCH(QString, defaultButton);
        QFETCH(QString, cancelButton);
        QFETCH(bool, focusedAnswersEnter);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, pressed);
        // These arrays own the bytes that design.defaultButton and design.cancelButton point to,
        // so they must outlive every use of the design.
        const QByteArray defaultName = defaultButton.toLatin1();
        const QByteArray cancelName = cancelButton.toLatin1();
        forms::Design design = everyKind();
        design.defaultButton = defaultButton.isEmpty() ? nullptr : defaultName.constData();
        design.cancelButton = cancelButton.isEmpty() ? nullptr : cancelName.constData();
        design.focusedButtonEnter = focusedAnswersEnter ? forms::FocusedButtonEnter::Presses : forms::FocusedButtonEnter::Ignored;
        Shown d(design);
        QVERIFY(d.show());
        // The temporary from toLatin1 lives until the end of this statement, which is long enough
        // for the lookup.
        auto *target = d.control<QWidget>(focus.toLatin1().constData());
        target->setFocus();
        // Focus arrives through the event loop, so the check waits for it.
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(d.pressed, pressed.isEmpty() ? QStringList() : QStringList{pressed});
        // Only a button's own handler closes a form.
        QVERIFY(d.form->isVisible());
    }

    void keyPreviewSeesEveryKeyOnce_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter in a text box") << QStringLiteral("txtName") << int(Qt::Key_A) << QStringLiteral("a");
        QTest::newRow("space on a check box") << QStringLiteral("chkOn") << int(Qt::Key_Space) << QStringLiteral(" ");
        QTest::newRow("arrow on a slider") << QStringLiteral("sldVolume") << int(Qt::Key_Right) << QString();
        // A button ignores letters, which then travel up to the form.
        QTest::newRow("letter on a button") << QStringLiteral("cmdOk") << int(Qt::Key_Q) << QStringLiteral("q");
        QTest::newRow("letter on a list") << QStringLiteral("lstItems") << int(Qt::Key_X) << QStringLiteral("x");
        QTest::newRow("a control made later") << QStringLiteral("txtLater") << int(Qt::Key_B) << QStringLiteral("b");
    }

    void keyPreviewSeesEveryKeyOnce()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QString, text);
        Shown d(everyKind());
        QList<int> seen;
        QStringList seenText;
        // Records each key the preview sees; expecting exactly one entry shows that a key
        // travelling up from a control to the form is not reported twice.
        forms::previewKeys(d.form.get(), [&](QKeyEvent &event) {
            seen.append(event.key());
            seenText.append(event.text());
        });
        // Added after previewKeys was installed, to show that the preview also reaches controls
        // made later.
        auto *later = new QLineEdit(forms::clientArea(d.form.get()));
        later->setObjectName(QStringLiteral("txtLater"));
        QVERIFY(d.show());
        auto *target = d.control<QWidget>(focus.toLatin1().constData());
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        auto *textBox = qobject_cast<QLineEdit *>(target);
        // The text is kept so the check below can show the key still reached the text box after
        // the preview.
        const QString before = textBox ? textBox->text() : QString();
        auto *check = qobject_cast<QCheckBox *>(target);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(seen, QList<int>{key});
        QCOMPARE(seenText, QStringList{text});
        // The key goes on to the control.
        if (textBox)
            QCOMPARE(textBox->text(), before + text);
        if (check)
            QVERIFY(check->isChecked());
    }

    void helpOnRightButtonRelease_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("help");
        QTest::newRow("label") << QStringLiteral("lblTitle") << int(Qt::RightButton) << QStringLiteral("About the title.");
        QTest::newRow("list, over its entries") << QStringLiteral("lstItems") << int(Qt::RightButton) << QStringLiteral("The items.");
        QTest::newRow("button") << QStringLiteral("cmdCancel") << int(Qt::RightButton) << QStringLiteral("Cancel.");
        QTest::newRow("left button") << QStringLiteral("lblTitle") << int(Qt::LeftButton) << QString();
        QTest::newRow("disabled control") << QStringLiteral("chkOff") << int(Qt::RightButton) << QString();
        QTest::newRow("control without help") << QStringLiteral("chkOn") << int(Qt::RightButton) << QString();
    }

    void helpOnRightButtonRelease()
    {
        QFETCH(QString, control);
        QFETCH(int, button);
        QFETCH(QString, help);
        Shown d(everyKind());
        QVERIFY(d.show());
        QWidget *target = d.control<QWidget>(control.toLatin1().constData());
        // A list takes its mouse events on its viewport, so the press and release go there.
        if (auto *list = qobject_cast<QListWidget *>(target))
            target = list->viewport();
        const QPoint inside(4, target->height() / 2);
        QTest::mousePress(target, Qt::MouseButton(button), {}, inside);
        // Pressing shows nothing; help appears only on release.
        QCOMPARE(m_boxes.size(), 0);
        QTest::mouseRelease(target, Qt::MouseButton(button), {}, inside);
        if (help.isEmpty()) {
            QCOMPARE(m_boxes.size(), 0);
            return;
        }
        // One information box, with the software title and the control's help text.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, help);
        QCOMPARE(m_boxes[0].title, rt::SoftwareTitle);
        QCOMPARE(m_boxes[0].style, int(rt::MsgBoxInformation));
        // The button was not pressed by it.
        QVERIFY(d.pressed.isEmpty());
    }

    void handlersGetTheSignalsArguments()
    {
        Shown d(everyKind());
        auto *speed = d.control<QScrollBar>("hscSpeed");
        speed->setRange(0, 100);
        QList<int> values;
        int calls = 0;
        // Two handlers on one signal: the first takes the int argument, the second takes none, and
        // each is called once for every change.
        forms::on(speed, &QScrollBar::valueChanged, d.form.get(), [&](int value) { values.append(value); });
        forms::on(speed, &QScrollBar::valueChanged, d.form.get(), [&] { ++calls; });
        speed->setValue(40);
        speed->setValue(70);
        QCOMPARE(values, (QList<int>{40, 70}));
        QCOMPARE(calls, 2);
    }

    void unloadWaitsForTheRunningHandler_data()
    {
        QTest::addColumn<bool>("fromHandler");
        QTest::newRow("from its own handler") << true;
        QTest::newRow("from outside") << false;
    }

    void unloadWaitsForTheRunningHandler()
    {
        QFETCH(bool, fromHandler);
        // Made with new because deleteWhenIdle is expected to delete it; the QPointer becomes null
        // when that happens.
        auto *form = new forms::Dialog(everyKind());
        QPointer<forms::Dialog> alive(form);
        auto *ok = forms::control<QPushButton>(form, "cmdOk");
        bool aliveAfterUnload = false;
        forms::on(ok, &QPushButton::clicked, form, [&] {
            // Inside the handler, its own run is counted.
            QCOMPARE(forms::handlersRunning(form), 1);
            // Called while the handler runs, this does not delete at once, as the next line
            // records.
            forms::deleteWhenIdle(form);
            aliveAfterUnload = !alive.isNull();
            // The rest of the handler still reaches its controls.
            ok->setText(QStringLiteral("done"));
        });
        if (fromHandler) {
            // click emits clicked at once, so the handler has finished when this returns.
            ok->click();
            QVERIFY(aliveAfterUnload);
            QVERIFY(alive);
            // Once the handler returns, none are counted, yet the form still exists until deferred
            // deletions are processed.
            QCOMPARE(forms::handlersRunning(form), 0);
            // Processing the DeferredDelete events carries out the deletion posted from inside the
            // handler.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            // With no handler running, the form is expected to be gone at once, without an event
            // loop pass.
            forms::deleteWhenIdle(form);
        }
        QVERIFY(alive.isNull());
    }
};

QTEST_MAIN(TestFormKit)
#include "tst_formkit.moc"
