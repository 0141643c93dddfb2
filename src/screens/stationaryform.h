#pragma once

#include "screens/saverform.h"

// What the two screens with a standing picture share: the settings they
// read after the load block, the background and gradient timer they set up
// from them, the gradient repaint that starts from black, and the end of a
// clip.
class StationaryForm : public SaverForm
{
    Q_OBJECT

protected:
    explicit StationaryForm(MediaPlayer::PictureSize pictureSize);

    // Reads the gradient, video, backdrop and mouse settings, sets the
    // background colour and the gradient timer, and returns the video to
    // play. Without any video it shows the message and ends the program,
    // and returns the empty text.
    QString readSettingsAndSetBackground();

    // The next clip at the end of one: the same one again, or the next pick
    // of the playlist. With `ignoreErrors` a failing step is skipped.
    void endOfClip(bool ignoreErrors);

private:
    void Timer2_Timer();
};
