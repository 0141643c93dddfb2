#pragma once

#include <QString>

#include <optional>

// X11 calls that Qt does not offer.
namespace x11 {

// True when a top-level window (or a window-manager frame's client) carries
// `name` as its title; nothing when no X display can be opened.
std::optional<bool> topLevelWindowExists(const QString &name);

} // namespace x11
