#include "platform/cursorcounter.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int g_count = 0;
int g_shownForBoxes = 0;
bool g_blank = false; // whether the blank cursor is on the override stack

// One entry of the override stack, there exactly while the pointer is to be blank.
void apply()
{
    const bool blank = g_count < 0 && g_shownForBoxes == 0;
    if (blank && !g_blank)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else if (!blank && g_blank)
        QGuiApplication::restoreOverrideCursor();
    g_blank = blank;
}
} // namespace

int ShowCursor(bool show)
{
    g_count += show ? 1 : -1;
    apply();
    return g_count;
}

int cursorCount()
{
    return g_count;
}

PointerShown::PointerShown()
{
    ++g_shownForBoxes;
    apply();
}

PointerShown::~PointerShown()
{
    --g_shownForBoxes;
    apply();
}

void resetCursorCountForTests()
{
    // Boxes still open keep their own hold on the pointer.
    g_count = 0;
    apply();
}
