#pragma once

#include <QColor>

#include <cstdint>

namespace rt {

// A stored colour value as a colour: red + 256 x green + 65536 x blue, or
// one of the system's colours (0x80000000 + index). Others are error 380.
QColor oleColor(std::int32_t value);

} // namespace rt
