/*
 * Attaches one event filter to a widget and turns its left-button events into click and dblClick
 * signals; the filter is the widget's child, so it is deleted with it, and of() finds it again
 * through that child link.
 */
#include "platform/controlclicks.h"

#include <QMouseEvent>
#include <QWidget>

namespace forms {

ControlClicks *ControlClicks::of(QWidget *control)
{
    if (auto *existing = control->findChild<ControlClicks *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ControlClicks(control);
}

ControlClicks::ControlClicks(QWidget *control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
}

bool ControlClicks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        break;
    default:
        return false;
    }
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The control takes the left button, so the release comes back to it.
    mouse->accept();
    // For a double click Qt delivers press, release, double-click, release: the first pair gives
    // click, the double-click gives dblClick and clears m_pressed, so the last release emits
    // nothing.
    if (event->type() == QEvent::MouseButtonPress) {
        m_pressed = true;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        m_pressed = false;
        emit dblClick();
    } else if (m_pressed) {
        m_pressed = false;
        if (m_control->rect().contains(mouse->position().toPoint()))
            emit click();
    }
    return true;
}

} // namespace forms
