/*
 * Builds forms from their design tables and supplies the behaviours every form shares. build makes
 * a client-area widget, turns each Control entry into a widget parented to the client area or to
 * an earlier-built container, or into a FormTimer owned by the form, then sets the tab order and
 * default button, puts the menu bar above the client area and fixes the size. Event handlers run
 * through handle, which counts them per form in one process-wide table, so deleteWhenIdle can
 * defer deleting a form that unloads itself from inside a handler. HelpBoxes and KeyPreview are
 * event filters owned by the form.
 */
#include "platform/formkit.h"

#include "platform/dirlistbox.h"
#include "platform/drivelistbox.h"
#include "platform/filelistbox.h"
#include "platform/formtimer.h"
#include "platform/messagebox.h"
#include "platform/units.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace forms {

namespace {

// build gives the client widget this name, and clientArea finds it by the name among the form's
// direct children.
const QString ClientAreaName = QStringLiteral("formClientArea");
const QString SeparatorCaption = QStringLiteral("-");

// Handler depth per form, made on first use; a form with no running handler has no entry, so
// value() gives 0 for it.
QHash<const QObject *, int> &runningHandlers()
{
    static QHash<const QObject *, int> running;
    return running;
}

// The help boxes of one form: a fixed text for each control that has one.
class HelpBoxes : public QObject
{
public:
    // Parented to the form, so the filters and their texts go when the form does.
    explicit HelpBoxes(QWidget *form) : QObject(form), m_form(form) {}

    void add(QWidget *control, const QString &text)
    {
        // A control added twice keeps the last text.
        m_texts.insert(control, text);
        control->installEventFilter(this);
        // A list's clicks land on its viewport.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
            m_texts.insert(area->viewport(), text);
            area->viewport()->installEventFilter(this);
        }
    }

protected:
    // Acts only on a right-button release and still returns false, so the control also receives
    // the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease
            || static_cast<QMouseEvent *>(event)->button() != Qt::RightButton)
            return false;
        auto *control = qobject_cast<QWidget *>(watched);
        // A disabled control gets no mouse events on the forms.
        if (!control || !control->isEnabled())
            return false;
        // Shown through handle, so the box counts as a running handler of the form, and a
        // deleteWhenIdle call made for the form meanwhile only schedules its deletion.
        const QString text = m_texts.value(watched);
        handle(m_form, [&] { rt::msgBox(text, rt::MsgBoxInformation, rt::SoftwareTitle, m_form); });
        return false;
    }

private:
    QWidget *m_form;
    QHash<const QObject *, QString> m_texts;
};

// Watches the form and every widget in it, present and to come, and hands
// each key to the form once, where it arrives first.
class KeyPreview : public QObject
{
public:
    // Parented to the form; watching starts at the form and spreads to everything under it.
    KeyPreview(QWidget *form, std::function<void(QKeyEvent &)> handler)
        : QObject(form)
        , m_form(form)
        , m_handler(std::move(handler))
    {
        watch(form);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A child added later gets the filter too, together with the children it already holds.
        if (event->type() == QEvent::ChildAdded) {
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                watch(child);
        } else if (event->type() == QEvent::KeyPress) {
            // The focused control (or the form when none has the focus) is
            // the first stop; the same key travelling up to its parents is
            // not handed over again.
            QWidget *focus = m_form->focusWidget();
            if (watched == (focus ? static_cast<QObject *>(focus) : m_form)) {
                auto *key = static_cast<QKeyEvent *>(event);
                handle(m_form, [&] { m_handler(*key); });
            }
        }
        return false;
    }

private:
    // Recurses over direct children, so every widget present in the subtree gets the filter.
    void watch(QWidget *widget)
    {
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            watch(child);
    }

    QWidget *m_form;
    std::function<void(QKeyEvent &)> m_handler;
};

// Labels keep their text at the top whatever the horizontal alignment; Left falls through to the
// shared return.
Qt::Alignment labelAlignment(Align alignment)
{
    switch (alignment) {
    case Align::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// Text boxes centre their text vertically; only the horizontal part follows the design.
Qt::Alignment textBoxAlignment(Align alignment)
{
    switch (alignment) {
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Timer yields nullptr; build deals with timers before calling here, so each call it makes gets a
// widget parented to `parent`.
QWidget *createWidget(const Control &control, QWidget *parent)
{
    switch (control.kind) {
    case Kind::Label: {
        auto *label = new QLabel(control.caption, parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(labelAlignment(control.alignment));
        return label;
    }
    case Kind::CommandButton:
        return new QPushButton(control.caption, parent);
    case Kind::CheckBox:
        return new QCheckBox(control.caption, parent);
    case Kind::OptionButton:
        return new QRadioButton(control.caption, parent);
    case Kind::Frame:
        return new QGroupBox(control.caption, parent);
    case Kind::TextBox: {
        auto *text = new QLineEdit(control.caption, parent);
        text->setAlignment(textBoxAlignment(control.alignment));
        return text;
    }
    case Kind::ListBox: {
        auto *list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        return list;
    }
    case Kind::DriveListBox:
        return new DriveListBox(parent);
    case Kind::DirListBox:
        return new DirListBox(parent);
    case Kind::FileListBox:
        return new FileListBox(parent);
    case Kind::HScrollBar:
        return new QScrollBar(Qt::Horizontal, parent);
    case Kind::VScrollBar:
        return new QScrollBar(Qt::Vertical, parent);
    case Kind::VerticalSlider:
        return new QSlider(Qt::Vertical, parent);
    case Kind::HorizontalSlider:
        return new QSlider(Qt::Horizontal, parent);
    case Kind::ProgressBar:
        return new QProgressBar(parent);
    case Kind::PictureBox:
    case Kind::Image:
        return new QLabel(parent);
    case Kind::Timer:
        break;
    }
    return nullptr;
}

// Declared ahead because addEntry and fillMenu call each other for nested menus.
void fillMenu(QMenu *menu, const std::vector<MenuEntry> &entries);

// Exactly one of bar and menu is given: the bar for top-level entries, a menu for nested ones. An
// entry with children becomes a submenu whatever its caption; "-" becomes a separator only inside
// a menu, so on the bar it is a plain action captioned "-". Visibility and enabled state are set
// on whatever action results, submenus included.
QAction *addEntry(QMenuBar *bar, QMenu *menu, const MenuEntry &entry)
{
    QAction *action = nullptr;
    if (!entry.children.empty()) {
        QMenu *sub = bar ? bar->addMenu(entry.caption) : menu->addMenu(entry.caption);
        sub->setObjectName(QLatin1String(entry.name));
        fillMenu(sub, entry.children);
        action = sub->menuAction();
    } else if (menu && entry.caption == SeparatorCaption) {
        action = menu->addSeparator();
        action->setObjectName(QLatin1String(entry.name));
    } else {
        action = bar ? bar->addAction(entry.caption) : menu->addAction(entry.caption);
        action->setObjectName(QLatin1String(entry.name));
    }
    action->setVisible(entry.visible);
    action->setEnabled(entry.enabled);
    return action;
}

void fillMenu(QMenu *menu, const std::vector<MenuEntry> &entries)
{
    for (const MenuEntry &entry : entries)
        addEntry(nullptr, menu, entry);
}

} // namespace

// Matches the classes createWidget makes: both label kinds and both picture kinds give QLabel, and
// Timer gives FormTimer, which build creates instead of a widget.
const char *className(Kind kind)
{
    switch (kind) {
    case Kind::Label:
    case Kind::PictureBox:
    case Kind::Image:
        return "QLabel";
    case Kind::CommandButton:
        return "QPushButton";
    case Kind::CheckBox:
        return "QCheckBox";
    case Kind::OptionButton:
        return "QRadioButton";
    case Kind::Frame:
        return "QGroupBox";
    case Kind::TextBox:
        return "QLineEdit";
    case Kind::ListBox:
        return "QListWidget";
    case Kind::DriveListBox:
        return "DriveListBox";
    case Kind::DirListBox:
        return "DirListBox";
    case Kind::FileListBox:
        return "FileListBox";
    case Kind::HScrollBar:
    case Kind::VScrollBar:
        return "QScrollBar";
    case Kind::VerticalSlider:
    case Kind::HorizontalSlider:
        return "QSlider";
    case Kind::ProgressBar:
        return "QProgressBar";
    case Kind::Timer:
        return "FormTimer";
    }
    return "";
}

void build(QWidget *form, const Design &design)
{
    form->setObjectName(QLatin1String(design.name));
    form->setWindowTitle(design.caption);
    switch (design.border) {
    case Border::FixedDialog:
        form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                             | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        break;
    }
    // An empty design font leaves the program's font on the form for its controls to inherit.
    if (!design.font.name.isEmpty())
        form->setFont(designFont(design.font, form->font()));

    auto *client = new QWidget(form);
    client->setObjectName(ClientAreaName);
    // Holds only the widgets built so far, so a container is found only when its entry comes
    // earlier in the table.
    QHash<QString, QWidget *> built;
    std::vector<std::pair<int, QWidget *>> tabOrder;
    HelpBoxes *helpBoxes = nullptr;
    for (const Control &control : design.controls) {
        const QString name = QLatin1String(control.name);
        // Timers take the form as parent, have no rectangle and never enter `built`, so no entry
        // can name one as its container.
        if (control.kind == Kind::Timer) {
            auto *timer = new FormTimer(form, control.interval, control.enabled);
            timer->setObjectName(name);
            continue;
        }
        // Example: an entry whose container is a frame listed after it finds nothing here, and the
        // program ends with the message below.
        QWidget *parent = control.container ? built.value(QLatin1String(control.container)) : client;
        if (!parent)
            qFatal("Form %s: %s is in %s, which comes later or not at all", design.name, control.name, control.container);
        QWidget *widget = createWidget(control, parent);
        widget->setObjectName(name);
        if (!control.font.name.isEmpty())
            widget->setFont(designFont(control.font, parent->font()));
        // With autoSize the rectangle's width and height are ignored; adjustSize fits the widget
        // to its caption after the move.
        if (control.autoSize) {
            widget->move(rt::twipsToPixelsX(control.rect.left), rt::twipsToPixelsY(control.rect.top));
            widget->adjustSize();
        } else {
            widget->setGeometry(rt::twipsRect(control.rect.left, control.rect.top, control.rect.width, control.rect.height));
        }
        if (!control.visible)
            widget->hide();
        if (!control.enabled)
            widget->setEnabled(false);
        if (!control.toolTip.isEmpty())
            widget->setToolTip(control.toolTip);
        // One HelpBoxes object per form, made only when some entry has help text.
        if (!control.help.isEmpty()) {
            if (!helpBoxes)
                helpBoxes = new HelpBoxes(form);
            helpBoxes->add(widget, control.help);
        }
        if (auto *button = qobject_cast<QPushButton *>(widget))
            button->setAutoDefault(design.focusedButtonEnter == FocusedButtonEnter::Presses);
        // Only widgets that take focus by Tab join the order; a label, for one, has no focus
        // policy and is left out even with a tab index.
        if (control.tabIndex >= 0 && (widget->focusPolicy() & Qt::TabFocus))
            tabOrder.emplace_back(control.tabIndex, widget);
        built.insert(name, widget);
    }
    // stable_sort keeps table order among equal indices. Example: entries A(2), B(0), C(2) give B,
    // A, C, and the loop links B to A and A to C.
    std::stable_sort(tabOrder.begin(), tabOrder.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1].second, tabOrder[i].second);
    // control ends the program when the named default button is missing or is no push button.
    if (design.defaultButton)
        control<QPushButton>(form, design.defaultButton)->setDefault(true);

    // Zero margins and spacing let the client area fill the form right under the menu bar.
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!design.menus.empty()) {
        auto *bar = new QMenuBar(form);
        for (const MenuEntry &entry : design.menus)
            addEntry(bar, nullptr, entry);
        layout->setMenuBar(bar);
    }
    layout->addWidget(client);
    const QSize size(rt::twipsToPixelsX(design.width), rt::twipsToPixelsY(design.height));
    // ClientArea fixes the client at the design size, and SetFixedSize makes the form grow by the
    // menu bar's height; WholeWindow fixes the form itself, and the client gets what remains under
    // the bar.
    switch (design.sizeRule) {
    case SizeRule::ClientArea:
        client->setFixedSize(size);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        break;
    case SizeRule::WholeWindow:
        form->setFixedSize(size);
        break;
    }
    // Activating now applies the size constraint at once, before the form is first shown.
    layout->activate();
}

QWidget *clientArea(const QWidget *form)
{
    // Direct children only, so a control deeper in the form with the same name is never taken for
    // the client area.
    return form->findChild<QWidget *>(ClientAreaName, Qt::FindDirectChildrenOnly);
}

QFont designFont(const Font &font, const QFont &base)
{
    QFont result = base;
    if (font.name.isEmpty())
        return result;
    // The forms were drawn in narrow sans faces; where the named one is
    // missing, a face of similar width keeps captions inside their controls.
    QStringList faces{font.name};
    // Faces are tried in list order; a fallback equal to the named face is not added twice, so a
    // font named "Arial" gives Arial, Liberation Sans, DejaVu Sans Condensed.
    for (const QString &face : {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("DejaVu Sans Condensed")}) {
        if (!faces.contains(face))
            faces.append(face);
    }
    result.setFamilies(faces);
    // A size of 0 or less keeps the base font's size.
    if (font.size > 0)
        result.setPointSizeF(font.size);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}

QObject *findControl(const QWidget *form, const char *name)
{
    // Searches all descendants by object name, timers and named menu entries included; the first
    // match in search order wins.
    return form->findChild<QObject *>(QLatin1String(name));
}

int handlersRunning(const QObject *form)
{
    return runningHandlers().value(form);
}

void enterHandler(const QObject *form)
{
    // operator[] inserts a 0 for a form not yet in the table before it is raised to 1.
    ++runningHandlers()[form];
}

void leaveHandler(const QObject *form)
{
    // Erasing at zero keeps no entry for a form that has no running handler; a leave without a
    // matching enter finds nothing and changes nothing.
    auto &running = runningHandlers();
    const auto it = running.find(form);
    if (it != running.end() && --it.value() <= 0)
        running.erase(it);
}

// From inside a handler the form is deleted by the event loop after control returns to it, not
// under the code still running.
void deleteWhenIdle(QObject *form)
{
    if (handlersRunning(form) > 0)
        form->deleteLater();
    else
        delete form;
}

void previewKeys(QWidget *form, std::function<void(QKeyEvent &)> handler)
{
    // The filter is owned by the form; calling this again adds another filter, and each handler
    // receives every key.
    new KeyPreview(form, std::move(handler));
}

void setOption(QRadioButton *option, bool selected)
{
    if (option->isChecked() == selected)
        return;
    if (selected) {
        option->setChecked(true);
        return;
    }
    // While auto-exclusive, Qt will not uncheck the checked button of a group; turning it off for
    // the one call lets the group end with none checked.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

Dialog::Dialog(const Design &design, QWidget *parent)
    : QDialog(parent)
    , m_defaultButton(QLatin1String(design.defaultButton))
    , m_cancelButton(QLatin1String(design.cancelButton))
{
    build(this, design);
}

void Dialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // A shown dialog makes a default button of the first button after the
    // focus, and Enter typed anywhere would press it. A button that has the
    // focus still answers Enter.
    if (visible && m_defaultButton.isEmpty()) {
        // Runs only when the design names no default; a focused button keeps its default state, so
        // Enter typed on it still presses it.
        for (QPushButton *button : findChildren<QPushButton *>()) {
            if (button->isDefault() && !button->hasFocus())
                button->setDefault(false);
        }
    }
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    // Escape presses the Cancel button; a dialog without one does not close.
    if (event->matches(QKeySequence::Cancel)) {
        // Accepted before anything else, so QDialog's own Escape handling never rejects the
        // dialog, with a Cancel button or without.
        event->accept();
        if (!m_cancelButton.isEmpty()) {
            // control ends the program when the design's cancel name is missing or is no push
            // button.
            auto *cancel = control<QPushButton>(this, m_cancelButton.toLatin1().constData());
            // A hidden or disabled Cancel button leaves Escape doing nothing.
            if (cancel->isVisible() && cancel->isEnabled())
                cancel->click();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace forms
