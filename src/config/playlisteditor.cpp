#include "config/childdialogs.h"

#include "playlist/frmfilelister.h"

#include <QPointer>

void showPlaylistEditor(QWidget *owner)
{
    QPointer<frmFileLister> editor = frmFileLister::get();
    const Qt::WindowFlags flags = editor->windowFlags();
    // Owned while it runs: it stays above the dialog. The editor centred
    // itself when it loaded, and keeps that place.
    editor->setParent(owner, flags);
    editor->exec();
    // Still loaded (it unloads itself as it closes): it lives on without
    // its owner, as the playback screens' hidden editor does.
    if (editor && frmFileLister::isLoaded() && frmFileLister::get() == editor)
        editor->setParent(nullptr, flags);
}
