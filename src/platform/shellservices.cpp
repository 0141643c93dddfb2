#include "platform/shellservices.h"

#include <QDesktopServices>
#include <QUrl>

std::int32_t HyperJump(const QString &url)
{
    const QUrl target = QUrl::fromUserInput(url);
    if (!target.isValid())
        return 2;
    return QDesktopServices::openUrl(target) ? 42 : 31;
}
