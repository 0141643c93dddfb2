#pragma once

class QWidget;

// The windows the settings dialog opens, each modal and owned by `owner`;
// each returns when its window has closed. They store their own data.

// The single-video chooser frmChooseOrSearch.
void showChooseOrSearch(QWidget *owner);
// The playlist editor frmFileLister.
void showPlaylistEditor(QWidget *owner);
// The sound dialog frmMixer.
void showSoundDialog(QWidget *owner);
// The mouse dialog frmMouseSensitivity.
void showMouseSensitivityDialog(QWidget *owner);
