/*
 * Compares a running form with its design table and returns one line per difference. A Checker
 * holds the form and a growing list of lines. differences() drives it through the form itself, the
 * menu bar, each designed control and the tab order. Each failed expectation appends a line naming
 * the thing, its actual value and the designed one. Sizes and places in the design are twips,
 * turned into pixels with the platform's conversions before they are compared.
 */
#include "support/formcheck.h"

#include "platform/formkit.h"
#include "platform/formtimer.h"
#include "platform/units.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <algorithm>

namespace formcheck {

namespace {

// Fonts are compared as text so that a mismatch line shows families, point size and style, for
// example "Sans 8pt bold".
QString fontText(const QFont &font)
{
    return QStringLiteral("%1 %2pt%3%4")
        .arg(font.families().join(u','))
        .arg(font.pointSizeF())
        .arg(font.bold() ? QStringLiteral(" bold") : QString())
        .arg(font.italic() ? QStringLiteral(" italic") : QString());
}

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3").arg(rect.x()).arg(rect.y()).arg(sizeText(rect.size()));
}

// Gathers every difference as a line instead of stopping at the first, so one run reports them
// all; the form is only read, never changed.
class Checker
{
public:
    explicit Checker(const QWidget *form) : m_form(form) {}

    void expect(bool holds, const QString &what)
    {
        if (!holds)
            m_differences.append(what);
    }

    // Both sides are written out with the toText overload for T, so T must be a type those
    // overloads accept. A caption "Open" designed "Save" gives: caption: "Open", designed "Save".
    template<class T>
    void expectEqual(const QString &what, const T &actual, const T &expected)
    {
        expect(actual == expected, QStringLiteral("%1: %2, designed %3").arg(what, toText(actual), toText(expected)));
    }

    void checkForm(const forms::Design &design);
    void checkMenus(const QString &path, const QList<QAction *> &actions, const std::vector<forms::MenuEntry> &entries);
    void checkControl(const forms::Control &control);
    void checkTabOrder(const forms::Design &design);

    QStringList differences() const { return m_differences; }

private:
    static QString toText(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
    static QString toText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString toText(int value) { return QString::number(value); }
    static QString toText(const QSize &size) { return sizeText(size); }
    static QString toText(const QRect &rect) { return rectText(rect); }
    static QString toText(const QPoint &point) { return QStringLiteral("%1,%2").arg(point.x()).arg(point.y()); }
    static QString toText(const QStringList &list) { return list.join(u' '); }

    const QWidget *m_form;
    QStringList m_differences;
};

void Checker::checkForm(const forms::Design &design)
{
    expectEqual(QStringLiteral("form name"), m_form->objectName(), QString::fromLatin1(design.name));
    expectEqual(QStringLiteral("caption"), m_form->windowTitle(), design.caption);
    // The design's width and height are twips, converted to pixels per axis, since the horizontal
    // and vertical conversions are kept apart.
    const QSize size(rt::twipsToPixelsX(design.width), rt::twipsToPixelsY(design.height));
    const QWidget *client = forms::clientArea(m_form);
    // Without a client area neither size rule can be measured, so the form check stops after one
    // line.
    if (!client) {
        expect(false, QStringLiteral("the form has no client area"));
        return;
    }
    // The size rule decides whether the designed size is that of the client area or of the whole
    // window with its frame.
    switch (design.sizeRule) {
    case forms::SizeRule::ClientArea:
        expectEqual(QStringLiteral("client area size"), client->size(), size);
        break;
    case forms::SizeRule::WholeWindow:
        expectEqual(QStringLiteral("window size"), m_form->size(), size);
        break;
    }
    // Only a fixed dialog has rules here: equal minimum and maximum size, and no minimise or
    // maximise hint in its window flags.
    switch (design.border) {
    case forms::Border::FixedDialog:
        expect(m_form->minimumSize() == m_form->maximumSize(), QStringLiteral("a fixed dialog that can be resized"));
        expect(!(m_form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
               QStringLiteral("a fixed dialog with a minimise or maximise box"));
        break;
    }
    // The expected font is built by designFont from the design's font, with the application font
    // as the base.
    const QFont designed = forms::designFont(design.font, QApplication::font());
    expectEqual(QStringLiteral("form font"), fontText(m_form->font()), fontText(designed));
}

// Walks the actions and the designed entries side by side, recursing into submenus with the path
// grown, for example "menu/mnuFile/mnuOpen".
void Checker::checkMenus(const QString &path, const QList<QAction *> &actions,
                         const std::vector<forms::MenuEntry> &entries)
{
    expectEqual(path + QStringLiteral(" entries"), int(actions.size()), int(entries.size()));
    // A count mismatch was reported just above; only the common prefix is compared, so an extra or
    // missing entry cannot index past either list.
    const auto count = std::min(std::size_t(actions.size()), entries.size());
    for (std::size_t i = 0; i < count; ++i) {
        const forms::MenuEntry &entry = entries[i];
        const QAction *action = actions.at(qsizetype(i));
        const QString name = QString::fromLatin1(entry.name);
        const QString where = path + u'/' + name;
        // A leaf entry names its action, while an entry with children names the submenu. If that
        // submenu is absent, the entry's remaining checks are skipped, since its children cannot
        // be reached.
        if (entry.children.empty()) {
            expectEqual(where + QStringLiteral(" name"), action->objectName(), name);
            expect(!action->menu(), where + QStringLiteral(" opens a menu"));
            if (entry.caption == u"-")
                expect(action->isSeparator(), where + QStringLiteral(" is no separator"));
        } else if (!action->menu()) {
            expect(false, where + QStringLiteral(" opens no menu"));
            continue;
        } else {
            expectEqual(where + QStringLiteral(" name"), action->menu()->objectName(), name);
        }
        // A caption of "-" designs a separator, which has no caption of its own to compare.
        if (entry.caption != u"-")
            expectEqual(where + QStringLiteral(" caption"), action->text(), entry.caption);
        expectEqual(where + QStringLiteral(" visible"), action->isVisible(), entry.visible);
        // Qt counts a hidden entry as disabled, whatever it was given.
        if (entry.visible)
            expectEqual(where + QStringLiteral(" enabled"), action->isEnabled(), entry.enabled);
        // Recursion passes the grown path, so a nested difference names every menu above it.
        if (!entry.children.empty())
            checkMenus(where, action->menu()->actions(), entry.children);
    }
}

void Checker::checkControl(const forms::Control &control)
{
    const QString name = QString::fromLatin1(control.name);
    const QList<QObject *> found = m_form->findChildren<QObject *>(name);
    // Zero or several objects of the name leave nothing to compare against, so one line is
    // recorded and the control is left.
    if (found.size() != 1) {
        expect(false, QStringLiteral("%1: %2 objects of that name").arg(name).arg(found.size()));
        return;
    }
    QObject *object = found.first();
    const char *className = forms::className(control.kind);
    // inherits() also accepts subclasses, so a widget derived from the designed class passes.
    if (!object->inherits(className)) {
        expect(false, QStringLiteral("%1: a %2, designed a %3")
                          .arg(name, QLatin1String(object->metaObject()->className()), QLatin1String(className)));
        return;
    }
    // A timer is not a widget, so only its interval and enabled state are compared and nothing
    // about place, font or caption.
    if (control.kind == forms::Kind::Timer) {
        const auto *timer = static_cast<const FormTimer *>(object);
        expectEqual(name + QStringLiteral(" interval"), timer->interval(), control.interval);
        expectEqual(name + QStringLiteral(" enabled"), timer->isEnabled(), control.enabled);
        return;
    }
    const auto *widget = static_cast<const QWidget *>(object);
    // A control without a named container belongs to the form's client area, not to the form
    // widget itself.
    const QWidget *container = control.container
                                   ? m_form->findChild<QWidget *>(QLatin1String(control.container))
                                   : forms::clientArea(m_form);
    if (widget->parentWidget() != container) {
        expect(false, QStringLiteral("%1: not in %2")
                          .arg(name, control.container ? QLatin1String(control.container) : QLatin1String("the form")));
        return;
    }

    // The designed left, top, width and height are twips; twipsRect gives the pixel rectangle they
    // stand for.
    const QRect designed = rt::twipsRect(control.rect.left, control.rect.top, control.rect.width, control.rect.height);
    // An auto-sized control keeps its designed place but takes its size from its caption, so its
    // size must equal its own sizeHint.
    if (control.autoSize) {
        expectEqual(name + QStringLiteral(" place"), widget->pos(), designed.topLeft());
        expectEqual(name + QStringLiteral(" size (its caption's)"), widget->size(), widget->sizeHint());
    } else {
        expectEqual(name + QStringLiteral(" place and size"), widget->geometry(), designed);
    }

    // Any slider or scroll bar is checked for orientation; only the vertical kinds are designed to
    // be vertical.
    if (const auto *bar = qobject_cast<const QAbstractSlider *>(widget)) {
        const bool vertical = control.kind == forms::Kind::VScrollBar || control.kind == forms::Kind::VerticalSlider;
        expectEqual(name + QStringLiteral(" vertical"), bar->orientation() == Qt::Vertical, vertical);
    }

    // The caption lives in a different property per widget class. The first class that matches
    // decides which one is compared.
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        expectEqual(name + QStringLiteral(" caption"), button->text(), control.caption);
    else if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
        expectEqual(name + QStringLiteral(" caption"), frame->title(), control.caption);
    else if (const auto *text = qobject_cast<const QLineEdit *>(widget))
        expectEqual(name + QStringLiteral(" text"), text->text(), control.caption);
    else if (control.kind == forms::Kind::Label)
        expectEqual(name + QStringLiteral(" caption"), static_cast<const QLabel *>(widget)->text(), control.caption);

    Qt::Alignment horizontal;
    // Only labels and text boxes are checked against the designed alignment, with the vertical
    // bits masked off on the widget's side.
    switch (control.alignment) {
    case forms::Align::Left:
        horizontal = Qt::AlignLeft;
        break;
    case forms::Align::Right:
        horizontal = Qt::AlignRight;
        break;
    case forms::Align::Centre:
        horizontal = Qt::AlignHCenter;
        break;
    }
    if (control.kind == forms::Kind::Label) {
        const auto actual = static_cast<const QLabel *>(widget)->alignment() & Qt::AlignHorizontal_Mask;
        expect(actual == horizontal, name + QStringLiteral(" aligned otherwise than designed"));
    } else if (control.kind == forms::Kind::TextBox) {
        const auto actual = static_cast<const QLineEdit *>(widget)->alignment() & Qt::AlignHorizontal_Mask;
        expect(actual == horizontal, name + QStringLiteral(" aligned otherwise than designed"));
    }

    // An empty font name means the control takes its container's font. Otherwise the design font
    // is built on top of the container's font.
    const QFont font = control.font.name.isEmpty() ? container->font() : forms::designFont(control.font, container->font());
    expectEqual(name + QStringLiteral(" font"), fontText(widget->font()), fontText(font));
    // What the form set on the control itself, whatever its container's state.
    expectEqual(name + QStringLiteral(" visible"), !widget->isHidden(), control.visible);
    // Qt sets WA_ForceDisabled only when the widget itself is disabled, so a control inside a
    // disabled container still reads as enabled here.
    expectEqual(name + QStringLiteral(" enabled"), !widget->testAttribute(Qt::WA_ForceDisabled), control.enabled);
    expectEqual(name + QStringLiteral(" tool tip"), widget->toolTip(), control.toolTip);
}

// Expects the controls with a non-negative tab index whose widget exists and takes Tab focus,
// sorted by index. stable_sort keeps design order for equal indexes: controls A, B, C with indexes
// 2, 0, 2 give B, A, C.
void Checker::checkTabOrder(const forms::Design &design)
{
    std::vector<const forms::Control *> ordered;
    QSet<const QWidget *> inOrder;
    for (const forms::Control &control : design.controls) {
        const auto *widget = m_form->findChild<QWidget *>(QLatin1String(control.name));
        if (control.tabIndex >= 0 && widget && (widget->focusPolicy() & Qt::TabFocus)) {
            ordered.push_back(&control);
            inOrder.insert(widget);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const forms::Control *a, const forms::Control *b) { return a->tabIndex < b->tabIndex; });
    QStringList expected;
    for (const forms::Control *control : ordered)
        expected.append(QString::fromLatin1(control->name));

    // Follows the focus chain from the form until it comes back to the form. Only widgets in the
    // expected set count, each once, and the step cap ends a chain that never returns.
    QStringList actual;
    const QWidget *widget = m_form;
    for (int steps = 0; steps < 100000; ++steps) {
        widget = widget->nextInFocusChain();
        if (widget == m_form)
            break;
        if (inOrder.contains(widget) && !actual.contains(widget->objectName()))
            actual.append(widget->objectName());
    }
    // QStringList equality also compares order, so the right controls in the wrong order still
    // make a difference.
    expectEqual(QStringLiteral("tab order"), actual, expected);
}

} // namespace

QStringList differences(const QWidget *form, const forms::Design &design)
{
    // The checks run in a fixed order (form, menu bar, each control, tab order), so the lines come
    // out in that order.
    Checker checker(form);
    checker.checkForm(design);
    const auto *bar = form->findChild<QMenuBar *>();
    // A design without menus must have no menu bar. With menus, a missing bar is one line and its
    // entries are not walked.
    if (design.menus.empty())
        checker.expect(!bar, QStringLiteral("a menu bar, designed none"));
    else if (!bar)
        checker.expect(false, QStringLiteral("no menu bar"));
    else
        checker.checkMenus(QStringLiteral("menu"), bar->actions(), design.menus);
    for (const forms::Control &control : design.controls)
        checker.checkControl(control);
    checker.checkTabOrder(design);
    return checker.differences();
}

} // namespace formcheck
