#pragma once

#include "screens/stationaryform.h"

// The stationary screen: the video at twice its size at a fixed place that
// depends on the screen size, over a black, coloured or gradient background.
class frm640x480 : public StationaryForm
{
    Q_OBJECT

public:
    frm640x480();

    // The video window's left and top edge for a screen size, in pixels.
    static int stationaryOffset(const QString &screenSizeText);
    // The message when no video is chosen.
    static const QString &noVideoText();

protected:
    void Form_Load() override;
    void ActiveMovie1_PositionChange() override;
};
