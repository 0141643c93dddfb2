#pragma once

#include "screens/stationaryform.h"

// The full-screen screen: the player shows the video over the whole screen
// in its own window; this form only receives the events and shrinks out of
// the way behind the picture.
class frmAbsoluteFullScreenVideo : public StationaryForm
{
    Q_OBJECT

public:
    frmAbsoluteFullScreenVideo();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void ActiveMovie1_PositionChange() override;
    void passwordRefused() override;
    bool stopsPlayerOnExit() const override { return true; }
};
