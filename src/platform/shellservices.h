#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// Services of the desktop that the forms use.

// Hands `url` to the desktop to open with its default handler. Returns a
// value above 32 when the desktop accepted it; callers ignore it.
std::int32_t HyperJump(const QString &url);

// Tests replace the desktop with a function that records the address and
// answers; an empty hook hands addresses to the desktop again.
using HyperJumpHook = std::function<std::int32_t(const QString &)>;
void setHyperJumpHook(HyperJumpHook hook);

namespace shell {

// The user's desktop folder: what `xdg-user-dir DESKTOP` says; without that
// program, $XDG_DESKTOP_DIR, else ~/Desktop. The folder may not exist.
QString desktopFolder();

// A launcher on the desktop: a freedesktop desktop entry that starts
// `program` with `arguments`.
struct DesktopShortcut
{
    QString name{};
    QString program{};
    QStringList arguments{};
    QString icon{};
};

// The desktop entry's text.
QByteArray desktopEntryText(const DesktopShortcut &shortcut);

// Writes "<name>.desktop" into `folder`, executable, and marks it trusted
// where the desktop keeps such a mark (gio). Returns the file's path, or
// nothing with the reason in `why` when it cannot be written.
std::optional<QString> createDesktopShortcut(const QString &folder, const DesktopShortcut &shortcut,
                                             QString *why = nullptr);

// Opens `folder` in the desktop's file manager (xdg-open); false when no
// file manager can be started.
bool openInFileManager(const QString &folder);

// Starts a program of its own, not waiting for it; false when it cannot be
// started.
bool startProgram(const QString &path);

} // namespace shell
