/*
 * Keeps one shared launcher callback, opens the two copy utilities either directly or by form
 * name, and makes long captions on a built form wrap. The callback is stored in a function-local
 * static, so nothing is shown by showLauncher until setLauncher has stored a non-empty function.
 * wrapCaptions measures each label, check box and push button once, at the size it has when
 * called. Only buttons whose caption is wider than their room get a per-button wrapping style, so
 * the form's controls must already have their final sizes before it runs.
 */
#include "copy/copyforms.h"

#include "copy/frmcopyfile.h"
#include "copy/frmdrag.h"

#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>

namespace copyforms {

namespace {

// Returns the single stored callback by reference, so setLauncher and showLauncher share it; the
// static is built on first call, whichever of the two comes first.
std::function<void()> &launcher()
{
    static std::function<void()> show;
    return show;
}

// Draws a button's or check box's caption over as many lines as its height
// allows, as the forms' buttons did with a caption longer than their width.
class WrappingCaptionStyle : public QProxyStyle
{
public:
    // The proxy is built from the base style's name rather than from the base object, so it wraps
    // a new style of that name and never takes ownership of the button's current style.
    explicit WrappingCaptionStyle(QStyle *base) : QProxyStyle(base->name()) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        // Any element other than a check box or push button label, or an option that is not a
        // button option, is drawn by the base style unchanged.
        if (!button || (element != CE_CheckBoxLabel && element != CE_PushButtonLabel)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const bool check = element == CE_CheckBoxLabel;
        const int flags = (check ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextWordWrap
            | Qt::TextShowMnemonic;
        // A push button's text area is inset by 2 pixels on each side so wrapped lines do not
        // touch its frame; a check box label uses its rect as given.
        const QRect area = check ? button->rect : button->rect.adjusted(2, 0, -2, 0);
        // Word wrap breaks the caption over as many lines as the rect's height holds, and the
        // enabled bit selects the palette group, so a disabled control draws greyed text.
        drawItemText(painter, area, flags, button->palette, button->state & State_Enabled, button->text,
                     check ? QPalette::WindowText : QPalette::ButtonText);
    }
};

bool fitsOnOneLine(const QAbstractButton *button, int room)
{
    // Every '&' is removed before measuring because mnemonic markers are not drawn; for example
    // "&Cancel" is measured as "Cancel".
    return button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&')) <= room;
}

} // namespace

void setLauncher(std::function<void()> showLauncher)
{
    // Replaces any earlier callback; storing an empty function makes showLauncher do nothing
    // again.
    launcher() = std::move(showLauncher);
}

void showLauncher()
{
    // An empty std::function is tested first because calling one would throw
    // std::bad_function_call.
    if (launcher())
        launcher()();
}

// Created without a parent; frmCopyFile schedules its own deletion when it unloads.
void openCopyFile()
{
    (new frmCopyFile())->show();
}

void openDrag()
{
    (new frmDrag())->show();
}

bool openByName(const QString &formName)
{
    // Names are compared exactly and case-sensitively, so "frmcopyfile" returns false.
    if (formName == u"frmCopyFile") {
        openCopyFile();
        return true;
    }
    if (formName == u"frmDrag") {
        openDrag();
        return true;
    }
    return false;
}

void wrapCaptions(QWidget *form)
{
    // A label with room for one line keeps its caption on it.
    for (QLabel *label : form->findChildren<QLabel *>())
        label->setWordWrap(label->height() >= 2 * label->fontMetrics().height());
    // Only check boxes and push buttons are handled; any other QAbstractButton, such as a radio
    // button, is skipped.
    for (QAbstractButton *button : form->findChildren<QAbstractButton *>()) {
        const bool check = qobject_cast<QCheckBox *>(button) != nullptr;
        if (!check && !qobject_cast<QPushButton *>(button))
            continue;
        // A check box loses the indicator's width plus its label spacing; a push button loses a
        // fixed 8 pixels, so a 280-pixel-wide button has 272 pixels of room.
        const int indicator = check ? button->style()->pixelMetric(QStyle::PM_IndicatorWidth)
                + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing)
                                    : 8;
        // A caption that fits keeps the normal style, so short captions draw exactly as before.
        if (fitsOnOneLine(button, button->width() - indicator))
            continue;
        // Each button gets its own style object parented to the button, so it is deleted with the
        // button; setStyle does not take ownership of it.
        auto *style = new WrappingCaptionStyle(button->style());
        style->setParent(button);
        button->setStyle(style);
    }
}

} // namespace copyforms
