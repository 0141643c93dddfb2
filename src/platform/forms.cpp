#include "forms.h"

#include "runtimeerror.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace forms {

namespace {
int g_loaded = 0;
bool g_quitWhenNone = true;
} // namespace

void track(QWidget *form)
{
    ++g_loaded;
    QObject::connect(form, &QObject::destroyed, [] {
        --g_loaded;
        if (g_loaded == 0 && g_quitWhenNone) {
            // Queued, so that an unload that loads another form in its last
            // step does not end the program in between.
            QTimer::singleShot(0, [] {
                if (g_loaded == 0 && g_quitWhenNone)
                    rt::endProgram(0);
            });
        }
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
