#include "platform/cursorcounter.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int g_count = 0;
} // namespace

int ShowCursor(bool show)
{
    const bool wasHidden = g_count < 0;
    g_count += show ? 1 : -1;
    const bool hidden = g_count < 0;
    if (hidden && !wasHidden)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else if (!hidden && wasHidden)
        QGuiApplication::restoreOverrideCursor();
    return g_count;
}

int cursorCount()
{
    return g_count;
}

void resetCursorCountForTests()
{
    if (g_count < 0)
        QGuiApplication::restoreOverrideCursor();
    g_count = 0;
}
