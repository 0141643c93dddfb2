#pragma once

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// Keyboard and pointer grabbed for one window, so that no other program's
// window gets input while a password-protected screen saver runs. The
// program's own windows (the password dialog) still get theirs. Does
// nothing where there is no X11.
class InputGrab : public QObject
{
    Q_OBJECT

public:
    explicit InputGrab(QObject *parent = nullptr);
    ~InputGrab() override;

    // Grabs for `window`; retried until the window can be grabbed (it must
    // be mapped first) or release() is called.
    void grab(QWidget *window);
    void release();

private:
    void tryGrab();

    QPointer<QWidget> m_window;
    QTimer *m_retry = nullptr;
    bool m_keyboard = false;
    bool m_pointer = false;
};
