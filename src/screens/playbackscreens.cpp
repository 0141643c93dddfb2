/*
 * Creates the playback form for the chosen screen, registers it and loads it. It also unloads
 * every open playback form when the program is told to end from outside. The four floating screens
 * share one form class and are told apart by their kind.
 */
#include "screens/playbackscreens.h"

#include "platform/forms.h"
#include "screens/frm640x480.h"
#include "screens/frmabsolutefullscreenvideo.h"
#include "screens/frmfloatingmovie.h"

#include <QApplication>
#include <QPointer>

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
    // A screen value with no case leaves form null, so nothing is created and the caller gets
    // false.
    if (!form)
        return false;
    forms::track(form);
    form->Load();
    return true;
}

void unloadPlaybackScreensFromOutside()
{
    // Gathered first behind guarded pointers: closing a form can delete it, since it deletes on
    // close, and a deleted one is skipped.
    QList<QPointer<SaverForm>> screens;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<SaverForm *>(w))
            screens << screen;
    }
    for (const QPointer<SaverForm> &screen : screens) {
        if (screen)
            screen->unloadFromOutside();
    }
}
