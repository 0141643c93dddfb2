#include "platform/forms.h"

#include "platform/core/runtimeerror.h"

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace forms {

namespace {
int g_loaded = 0;
bool g_quitWhenNone = true;

// Ends the program once no form is loaded; not while a modal box or dialog
// is still up (the code that showed it has not finished).
void endWhenNoneLoaded()
{
    if (g_loaded != 0 || !g_quitWhenNone)
        return;
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(50, endWhenNoneLoaded);
        return;
    }
    rt::endProgram(0);
}
} // namespace

void track(QWidget *form)
{
    ++g_loaded;
    QObject::connect(form, &QObject::destroyed, [] {
        --g_loaded;
        // Queued, so that an unload that loads another form in its last
        // step does not end the program in between.
        if (g_loaded == 0 && g_quitWhenNone)
            QTimer::singleShot(0, endWhenNoneLoaded);
    });
}

int loadedCount()
{
    return g_loaded;
}

void quitWhenNoneLoaded(bool enabled)
{
    g_quitWhenNone = enabled;
}

} // namespace forms
