#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// The run time's conversions between text and numbers. One implementation,
// used wherever the program turns a stored or typed text into a value.
namespace rt {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

// Text to number as the run time coerces it: blanks around, an optional sign,
// digits with an optional decimal point and exponent, or &H / &O forms.
// Anything else is a type mismatch (error 13).
double toDouble(QStringView text);

// Text to Boolean: "True"/"False" in any case, or a number (0 False, any
// other True); other text is a type mismatch.
bool cbool(QStringView text);

// Number or text to a 16-bit integer: nearest, halves to even; outside
// -32768..32767 is an overflow (error 6).
std::int16_t cint(double value);
std::int16_t cint(QStringView text);

// The same for 32-bit integers.
std::int32_t clng(double value);
std::int32_t clng(QStringView text);

// Text to a single-precision number; beyond its range is an overflow.
float csng(QStringView text);

// The text form of a single-precision number: the shortest decimal that
// reads back (through csng) as exactly the same value.
QString sngText(float value);

// The numeric prefix of a text: leading blanks skipped, then a number read
// up to the first character that cannot continue it; 0 when there is none.
double val(QStringView text);

// Formats a number with a pattern of the run time's Format: digit
// placeholders "0" (always shown) and "#" (shown when significant), and a
// trailing "%" that multiplies by 100. Used with "000" and "##0 %".
QString format(double value, QStringView pattern);

// The run time's Str: the number's text, with a leading blank when it is
// not negative (" 3", "-3", " .5").
QString str(double value);


// A colour value from channels: red + 256 x green + 65536 x blue; a channel
// above 255 counts as 255, below 0 as 0.
std::int32_t rgb(std::int32_t red, std::int32_t green, std::int32_t blue);

} // namespace rt
