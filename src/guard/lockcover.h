#pragma once

#include <QPoint>
#include <QWidget>

// The guard's window: black over the whole desktop, above every other
// window, no pointer. Input on it (a key, a button, a movement) is the
// user asking to type the password.
class LockCover : public QWidget
{
    Q_OBJECT

public:
    LockCover();

    // The pointer shows while the password is asked, and hides again.
    void showPointer(bool shown);

signals:
    void inputArrived();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_firstPointer{-1, -1};
};
