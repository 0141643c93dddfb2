/*
 * Rotates a text left by one character, in place and as the result.
 */
#include "config/launcherlogic.h"

namespace launcher {

QString RotateText(QString &text)
{
    if (!text.isEmpty())
        text = text.mid(1) + text.at(0);
    return text;
}

} // namespace launcher
