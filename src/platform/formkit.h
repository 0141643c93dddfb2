#pragma once

#include "platform/handler.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

class QFont;
class QKeyEvent;
class QRadioButton;

// The form kit: a window described as a table of controls in twips, built
// into widgets by one builder, and the behaviours every form shares.
namespace forms {

// What a table entry becomes.
enum class Kind {
    Label,            // QLabel, plain text, top aligned
    CommandButton,    // QPushButton
    CheckBox,         // QCheckBox
    OptionButton,     // QRadioButton; the options of one container are one group
    Frame,            // QGroupBox; holds the entries that name it as container
    TextBox,          // QLineEdit
    ListBox,          // QListWidget, one entry selected at a time
    DriveListBox,     // DriveListBox
    DirListBox,       // DirListBox
    FileListBox,      // FileListBox
    HScrollBar,       // QScrollBar, horizontal
    VScrollBar,       // QScrollBar, vertical
    VerticalSlider,   // QSlider
    HorizontalSlider, // QSlider
    ProgressBar,      // QProgressBar
    PictureBox,       // QLabel that shows a picture and may hold controls
    Image,            // QLabel that shows a picture
    Timer,            // FormTimer; no rectangle, `interval` and `enabled` only
};

// The Qt class an entry of this kind is built as.
const char *className(Kind kind);

enum class Align { Left, Right, Centre };

// A design font. An empty name inherits the container's font.
struct Font
{
    QString name{};
    double size = 0;
    bool bold = false;
    bool italic = false;
};

// Place and size in twips, within the container.
struct Twips
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// One control of a form. Entries are built in table order, so a later entry
// lies above an earlier one and a container comes before what it holds.
struct Control
{
    const char *name = "";
    Kind kind = Kind::Label;
    // The frame or picture box it sits in; none: the form.
    const char *container = nullptr;
    QString caption{};
    Twips rect{};
    // Position in the tab order; -1: not in it.
    int tabIndex = -1;
    bool visible = true;
    bool enabled = true;
    Font font{};
    Align alignment = Align::Left;
    // The control takes the size of its caption; `rect` gives only its place.
    bool autoSize = false;
    QString toolTip{};
    // Shown in a box when the right mouse button is released over it.
    QString help{};
    // Timers: milliseconds between ticks.
    int interval = 0;
};

// One entry of the menu bar; an entry with children opens a menu, one
// without acts when clicked. The caption "-" is a separator line.
struct MenuEntry
{
    const char *name = "";
    QString caption{};
    bool visible = true;
    bool enabled = true;
    std::vector<MenuEntry> children{};
};

enum class Border {
    // Title and close box; no minimise or maximise box; not resizable.
    FixedDialog,
};

// What the design's width and height measure.
enum class SizeRule {
    // The area under the menu bar; the bar is added above it.
    ClientArea,
    // The whole window inside its frame, menu bar included.
    WholeWindow,
};

// Enter typed on a command button that has the focus.
enum class FocusedButtonEnter { Presses, Ignored };

struct Design
{
    const char *name = "";
    QString caption{};
    double width = 0;
    double height = 0;
    SizeRule sizeRule = SizeRule::ClientArea;
    Border border = Border::FixedDialog;
    // The form's font, which its controls inherit; an empty name keeps the
    // program's font.
    Font font{};
    std::vector<MenuEntry> menus{};
    std::vector<Control> controls{};
    // The button Enter presses anywhere on the form, and the one Escape
    // presses; none: Enter presses nothing but a focused button, Escape
    // nothing at all.
    const char *defaultButton = nullptr;
    const char *cancelButton = nullptr;
    FocusedButtonEnter focusedButtonEnter = FocusedButtonEnter::Presses;
};

// Builds `form` from `design`: name, caption, border, font, size, menu bar
// and controls, each widget named by its entry's name. The controls sit in
// the form's client area, below the menu bar.
void build(QWidget *form, const Design &design);

// The widget the controls of a built form sit on.
QWidget *clientArea(const QWidget *form);

// A design font as a QFont: the named face, then faces of similar width for
// a machine that lacks it. `base` gives what the design leaves open.
QFont designFont(const Font &font, const QFont &base);

// The control of `form` with this name. A name the form does not have is a
// fault in its table or its code, and ends the program.
QObject *findControl(const QWidget *form, const char *name);
template<class T>
T *control(const QWidget *form, const char *name)
{
    T *found = qobject_cast<T *>(findControl(form, name));
    if (!found)
        qFatal("Form %s: control %s is no %s", qPrintable(form->objectName()), name, T::staticMetaObject.className());
    return found;
}

// Handlers of `form` running now.
int handlersRunning(const QObject *form);
void enterHandler(const QObject *form);
void leaveHandler(const QObject *form);

// Runs an event handler of `form` at the handler boundary (rt::handler).
template<class F>
void handle(const QObject *form, F &&body) noexcept
{
    enterHandler(form);
    rt::handler(std::forward<F>(body));
    leaveHandler(form);
}

// Connects a signal to an event handler of `form`, run at the handler
// boundary. The handler takes the signal's arguments or none.
template<class Sender, class Signal, class Body>
QMetaObject::Connection on(Sender *sender, Signal signal, QWidget *form, Body body)
{
    return QObject::connect(sender, signal, form, [form, body = std::move(body)](auto &&...args) {
        handle(form, [&] {
            if constexpr (std::is_invocable_v<const Body &, decltype(args)...>)
                body(args...);
            else
                body();
        });
    });
}

// Deletes `form` now, or once its running handlers have returned when it
// unloads itself from one of them.
void deleteWhenIdle(QObject *form);

// Key preview: every key typed in `form` reaches `handler` first, once,
// whatever control has the focus; the key then goes on to that control.
void previewKeys(QWidget *form, std::function<void(QKeyEvent &)> handler);

// Selects or deselects an option button without touching the others of its
// group; deselecting the selected one leaves none selected, which a user
// cannot do but a form can.
void setOption(QRadioButton *option, bool selected);

// A form that is a dialog, built from its design. Escape presses the
// design's Cancel button and closes nothing when there is none; no button
// is the default one unless the design names one.
class Dialog : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog(const Design &design, QWidget *parent = nullptr);

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_defaultButton;
    QString m_cancelButton;
};

} // namespace forms
