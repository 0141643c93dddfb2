#pragma once

#include <QString>

#include <optional>

// X11 calls that Qt does not offer.
namespace x11 {

// Whether an X display can be opened (DISPLAY set and reachable).
bool displayAvailable();

// True when a top-level window (or a window-manager frame's client) carries
// `name` as its title; nothing when no X display can be opened.
std::optional<bool> topLevelWindowExists(const QString &name);

// True when `window` names an existing window of the display.
bool windowExists(unsigned long window);

} // namespace x11
