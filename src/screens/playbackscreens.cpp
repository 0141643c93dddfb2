#include "screens/playbackscreens.h"

#include "platform/forms.h"
#include "screens/frm640x480.h"
#include "screens/frmabsolutefullscreenvideo.h"
#include "screens/frmfloatingmovie.h"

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
    case videoscr::Screen::FloatingMovie:
        form = new frmFloatingMovie(floating::FloatingMovie);
        break;
    case videoscr::Screen::FloatingOneSixteenth:
        form = new frmFloatingMovie(floating::FloatingOneSixteenthMovie);
        break;
    case videoscr::Screen::FloatingOneFourth:
        form = new frmFloatingMovie(floating::FloatingOneFourthMovie);
        break;
    case videoscr::Screen::FloatingOneHalf:
        form = new frmFloatingMovie(floating::FloatingOneHalfScreenMovie);
        break;
    }
    if (!form)
        return false;
    forms::track(form);
    form->Load();
    return true;
}
