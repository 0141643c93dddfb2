#pragma once

class QWidget;

// The program lives while one of its forms is loaded, shown or not (a form
// loaded hidden, like the playlist editor behind a playback screen, counts).
namespace forms {

// Counts `form` as loaded until it is destroyed.
void track(QWidget *form);

// Number of forms loaded now.
int loadedCount();

// Called when the last loaded form goes: ends the program (status 0).
// The event loop is told to quit; nothing happens when none runs yet.
void quitWhenNoneLoaded(bool enabled);

} // namespace forms
