#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QWidget;

// Keeps the program's visible top-level windows above every other
// program's window while it lives: when another window maps, is raised or
// restacked, ours go back on top, in the order they had among themselves.
// A screen lock uses it so that nothing mapped later (a notification, a
// message window, an override-redirect popup) shows over it. Does nothing
// where there is no X11.
class StayOnTop : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit StayOnTop(QObject *parent = nullptr);
    ~StayOnTop() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Puts our windows back on top now when another window is over any of them.
    void restack();

private:
    void restackSoon();

    bool m_watching = false;
    bool m_pending = false;
};

namespace stacking {

// Of the program's visible top-level windows, the one highest on the
// screen (a window manager's frame around it, when it has one); 0 without
// X11 or without such a window.
std::uint32_t topmostOwnWindow();

// Puts the top-level `window` directly under `sibling` (any window of
// another program; its frame when it has one), mapped or not. False when
// `sibling` is gone.
bool stackBelow(QWidget *window, std::uint32_t sibling);

} // namespace stacking
