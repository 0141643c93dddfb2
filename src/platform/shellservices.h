#pragma once

#include <QString>

#include <cstdint>

// Services of the desktop that the forms use.

// Hands `url` to the desktop to open with its default handler. Returns a
// value above 32 when the desktop accepted it; callers ignore it.
std::int32_t HyperJump(const QString &url);
