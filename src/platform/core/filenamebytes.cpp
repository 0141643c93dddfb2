/*
 * Converts file-name bytes to text and back without loss: decodeFileName walks the bytes with
 * sequenceAt, copying each well-formed UTF-8 sequence as its character and each other byte as one
 * kept-byte code unit, and encodeFileName turns those units back into single bytes while the text
 * between them goes out as UTF-8.
 */
#include "platform/core/filenamebytes.h"

namespace {

constexpr char16_t KeptByteBase = 0xDC00;
constexpr char16_t FirstKeptByte = KeptByteBase + 0x80;
constexpr char16_t LastKeptByte = KeptByteBase + 0xFF;

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `i` and its code point;
// 0 when the bytes there are not one (overlong forms, surrogates, beyond
// U+10FFFF, cut short).
int sequenceAt(const unsigned char *data, qsizetype size, qsizetype i, char32_t *codePoint)
{
    const unsigned char lead = data[i];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // The narrowed second-byte ranges follow UTF-8's well-formed table: after E0 only A0..BF (no
    // overlong form), after ED only 80..9F (no surrogate), after F0 only 90..BF, after F4 only
    // 80..8F (nothing past U+10FFFF); C0, C1 and F5..FF never lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > size || data[i + 1] < low || data[i + 1] > high)
        return 0;
    // The lead keeps 5, 4 or 3 payload bits for a 2-, 3- or 4-byte sequence.
    char32_t value = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        if (!isContinuation(data[i + k]))
            return 0;
        value = (value << 6) | (data[i + k] & 0x3F);
    }
    *codePoint = value;
    return length;
}

bool isKeptByte(const QString &name, qsizetype i)
{
    const char16_t c = name.at(i).unicode();
    // A low surrogate after a high one is half of a real character.
    return c >= FirstKeptByte && c <= LastKeptByte && !(i > 0 && name.at(i - 1).isHighSurrogate());
}

} // namespace

QString decodeFileName(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size;) {
        char32_t codePoint = 0;
        const int length = sequenceAt(data, size, i, &codePoint);
        // Only bytes of 0x80 and up get here, so kept bytes fall in U+DC80..U+DCFF. In
        // "caf\xe9.mpg" E9 would start a three-byte form but "." cannot follow it, so E9 becomes
        // U+DCE9.
        if (length == 0) {
            out.append(QChar(char16_t(KeptByteBase + data[i])));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(codePoint)) {
            out.append(QChar(QChar::highSurrogate(codePoint)));
            out.append(QChar(QChar::lowSurrogate(codePoint)));
        } else {
            out.append(QChar(char16_t(codePoint)));
        }
        i += length;
    }
    return out;
}

QByteArray encodeFileName(const QString &name)
{
    QByteArray out;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isKeptByte(name, i))
            continue;
        // Text between kept bytes goes out in one piece, so surrogate pairs and other characters
        // become UTF-8 as usual.
        out += QStringView(name).sliced(runStart, i - runStart).toUtf8();
        out += char(name.at(i).unicode() - KeptByteBase);
        runStart = i + 1;
    }
    out += QStringView(name).sliced(runStart).toUtf8();
    return out;
}
