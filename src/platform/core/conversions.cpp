#include "platform/core/conversions.h"

#include "platform/core/runtimeerror.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace rt {

namespace {

bool isBlank(QChar c)
{
    // Besides ASCII white space, the no-break space U+00A0 counts as a blank.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'
        || c == QChar(0x00a0);
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Reads the longest decimal number at the start of `text` (sign, digits,
// point, exponent with "E" or "D"). Returns the characters used, 0 for none.
qsizetype scanDecimal(QStringView text, double *out)
{
    std::string ascii;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ascii += char(text[i++].unicode());
    qsizetype digits = 0;
    // Only ASCII digits pass: isDigit alone would also take other scripts' digits, which
    // from_chars cannot read.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ascii += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        std::string frac;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9')
            frac += char(text[j++].unicode());
        // A point joins the number only with a digit on one side: "5." reads as 5 and ".5" as 0.5,
        // but a lone "." reads nothing.
        if (digits > 0 || !frac.empty()) {
            ascii += '.';
            ascii += frac;
            digits += qsizetype(frac.size());
            i = j;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        std::string exp = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exp += char(text[j++].unicode());
        qsizetype expDigits = 0;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            exp += char(text[j++].unicode());
            ++expDigits;
        }
        if (expDigits > 0) {
            ascii += exp;
            i = j;
        }
    }
    // std::from_chars refuses a leading "+", so it is dropped after scanning.
    if (ascii.front() == '+')
        ascii.erase(0, 1);
    double value = 0;
    auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc::result_out_of_range)
        value = (ascii.front() == '-') ? -HUGE_VAL : HUGE_VAL;
    (void)ptr;
    *out = value;
    return i;
}

// "&H1F", "&O17": 16-bit values when they fit, else 32-bit, as the run time reads them.
bool scanRadix(QStringView text, double *out)
{
    if (text.size() < 3 || text[0] != u'&')
        return false;
    const QChar kind = text[1].toUpper();
    int base = kind == u'H' ? 16 : (kind == u'O' ? 8 : 0);
    if (base == 0)
        return false;
    bool ok = false;
    const qulonglong v = text.mid(2).toULongLong(&ok, base);
    if (!ok || v > 0xffffffffULL)
        return false;
    // "&HFFFF" fits 16 bits and reads as -1, "&H10000" as 65536, "&HFFFFFFFF" as -1 again; more
    // than 32 bits, or digits not of that base, make it no radix form.
    if (v <= 0xffff)
        *out = double(std::int16_t(std::uint16_t(v)));
    else
        *out = double(std::int32_t(std::uint32_t(v)));
    return true;
}

} // namespace

double roundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}

double toDouble(QStringView text)
{
    const QStringView t = trimBlanks(text);
    double value = 0;
    if (scanRadix(t, &value))
        return value;
    // The scan must use every character: "1.5x" scans 3 of 4 and is a type mismatch.
    if (t.isEmpty() || scanDecimal(t, &value) != t.size())
        throw RuntimeError(ErrTypeMismatch);
    if (std::isinf(value))
        throw RuntimeError(ErrOverflow);
    return value;
}

bool cbool(QStringView text)
{
    const QStringView t = trimBlanks(text);
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    return toDouble(t) != 0.0;
}

std::int16_t cint(double value)
{
    const double r = roundHalfEven(value);
    // The negated range test makes NaN throw too. 32767.5 rounds to 32768 and overflows; 2.5
    // rounds to 2.
    if (!(r >= -32768.0 && r <= 32767.0))
        throw RuntimeError(ErrOverflow);
    return std::int16_t(r);
}

std::int16_t cint(QStringView text)
{
    return cint(toDouble(text));
}

std::int32_t clng(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw RuntimeError(ErrOverflow);
    return std::int32_t(r);
}

std::int32_t clng(QStringView text)
{
    return clng(toDouble(text));
}

float csng(QStringView text)
{
    const double d = toDouble(text);
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw RuntimeError(ErrOverflow);
    return float(d);
}

QString sngText(float value)
{
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, ptr - buf);
}

double val(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    double value = 0;
    if (scanDecimal(text.mid(i), &value) == 0)
        return 0;
    return value;
}

QString format(double value, QStringView pattern)
{
    QString suffix;
    qsizetype digitsEnd = 0;
    while (digitsEnd < pattern.size() && (pattern[digitsEnd] == u'0' || pattern[digitsEnd] == u'#'))
        ++digitsEnd;
    const QStringView tail = pattern.mid(digitsEnd);
    if (tail.contains(u'%'))
        value *= 100.0;
    // "000" turns 7 into "007"; "##0 %" turns 0.125 into 12.5, rounded to 13, giving "13 %". Only
    // leading placeholders count; the rest is copied as it stands, and with no "0" a zero prints
    // no digits.
    const qsizetype minDigits = pattern.left(digitsEnd).count(u'0');
    // Format rounds halves away from zero.
    const double rounded = std::round(value);
    QString digits = QString::number(std::fabs(rounded), 'f', 0);
    while (digits.size() < minDigits)
        digits.prepend(u'0');
    if (minDigits == 0 && digits == u"0")
        digits.clear();
    QString out = (rounded < 0 ? QStringLiteral("-") : QString()) + digits;
    return out + tail.toString();
}

QString str(double value)
{
    QString text = QString::number(value, 'g', 15);
    // 0.5 gives ".5" and -0.5 gives "-.5"; the blank below then makes " .5".
    if (text.startsWith(u"0.") )
        text.remove(0, 1);
    else if (text.startsWith(u"-0."))
        text.remove(1, 1);
    if (value >= 0 || std::isnan(value))
        text.prepend(u' ');
    return text;
}

std::int32_t rgb(std::int32_t red, std::int32_t green, std::int32_t blue)
{
    auto clamp = [](std::int32_t c) { return c < 0 ? 0 : (c > 255 ? 255 : c); };
    // rgb(300, -5, 1) clamps to 255, 0, 1 and returns 255 + 65536 = 65791.
    return clamp(red) + 256 * clamp(green) + 65536 * clamp(blue);
}

} // namespace rt
