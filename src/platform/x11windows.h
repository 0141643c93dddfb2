#pragma once

#include <QString>

#include <optional>

struct _XDisplay; // Xlib's Display

// X11 calls that Qt does not offer.
namespace x11 {

// The Xlib display of Qt's own connection (the program's windows, grabs and
// event masks are on it); null without a Qt application on X11.
_XDisplay *qtDisplay();

// True when a top-level window (or a window-manager frame's client) carries
// `name` as its title; nothing when no X display can be opened.
std::optional<bool> topLevelWindowExists(const QString &name);

} // namespace x11
