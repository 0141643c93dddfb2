#include "playbackscreens.h"

#include "forms.h"
#include "frm640x480.h"
#include "frmabsolutefullscreenvideo.h"

bool openPlaybackScreen(videoscr::Screen screen)
{
    SaverForm *form = nullptr;
    switch (screen) {
    case videoscr::Screen::Stationary:
        form = new frm640x480;
        break;
    case videoscr::Screen::AbsoluteFullScreen:
        form = new frmAbsoluteFullScreenVideo;
        break;
    default:
        return false;
    }
    forms::track(form);
    form->Load();
    return true;
}
