#pragma once

#include "platform/formkit.h"

// The wait window shown over the drag-and-drop utility while it copies a
// file: it keeps the utility from taking other drops until the copy ends,
// and only the utility closes it.
class frmCopying : public forms::Dialog
{
    Q_OBJECT

public:
    explicit frmCopying(QWidget *owner);

    static const forms::Design &design();

    // Shows the window centred on the screen and lets it paint.
    void showAndPaint();

protected:
    void closeEvent(QCloseEvent *event) override;
};
