/*
 * Turns a stored colour value into a QColor: plain values are split into bytes, a small flagged
 * range reads the application's current palette at call time, and any other value throws a
 * RuntimeError.
 */
#include "platform/colors.h"

#include "platform/core/runtimeerror.h"

#include <QGuiApplication>
#include <QPalette>

namespace rt {

QColor oleColor(std::int32_t value)
{
    if (value >= 0 && value <= 0xffffff)
        return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
    const auto u = std::uint32_t(value);
    if (u >= 0x80000000u && u <= 0x80000018u) {
        const QPalette palette = QGuiApplication::palette();
        switch (u & 0xff) {
        case 0x05: return palette.color(QPalette::Base);         // window background
        case 0x08: return palette.color(QPalette::WindowText);   // window text
        case 0x0f: return palette.color(QPalette::Button);       // button face
        case 0x12: return palette.color(QPalette::ButtonText);   // button text
        case 0x0d: return palette.color(QPalette::Highlight);
        case 0x0e: return palette.color(QPalette::HighlightedText);
        default: return palette.color(QPalette::Window);
        }
    }
    throw RuntimeError(ErrInvalidPropertyValue);
}

} // namespace rt
