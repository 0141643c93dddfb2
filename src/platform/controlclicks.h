#pragma once

#include <QObject>

class QWidget;

namespace forms {

// Click and double-click of a control that has no signal for them (a label,
// a picture): Click when the left button is pressed and let go over it,
// DblClick at the second press of a double click, which raises no second
// Click. Connect them with forms::on like any signal.
class ControlClicks : public QObject
{
    Q_OBJECT

public:
    // The one watcher of `control`, made at the first call.
    static ControlClicks *of(QWidget *control);

signals:
    void click();
    void dblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ControlClicks(QWidget *control);

    QWidget *m_control;
    bool m_pressed = false;
};

} // namespace forms
