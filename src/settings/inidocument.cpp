/*
 * Reads and edits a settings text kept as its original lines, changing only what a write needs.
 * The constructor splits the bytes into lines. parse() then builds two indexes from them: each
 * section's keys, with the line and value offset of the key's last occurrence, and each section's
 * last content line. setValue() edits or inserts lines and must call parse() again, because an
 * inserted line shifts every later index. Static helpers convert between stored bytes and QString,
 * with decodeValue/encodeValue for values and decodeName/encodeName for section and key names.
 */
#include "settings/inidocument.h"

#include <utility>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only spaces and tabs are trimmed; a carriage return or any other control character stays in the
// text.
QByteArrayView trimBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// A line holding only a trailing "\r" still counts as blank, so CRLF files get no doubled
// separator line.
bool isBlankLine(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    return trimBlanks(line).isEmpty();
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char namedEscape(char c)
{
    switch (c) {
    case '\\': return '\\';
    case '"': return '"';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return 0;
    }
}

// Resolves the writer's escapes in `body`. Quoted: `body` follows the opening
// quote and must end with the only bare closing quote. False when the text is
// not in the writer's form.
bool unescape(QByteArrayView body, bool quoted, QString *out)
{
    QString result;
    qsizetype runStart = 0;
    qsizetype i = 0;
    // flush appends the bytes from runStart up to end, decoded as UTF-8 in one piece, so the
    // escape scan never splits a multibyte character.
    const auto flush = [&](qsizetype end) { result += QString::fromUtf8(body.sliced(runStart, end - runStart)); };
    while (i < body.size()) {
        const char c = body[i];
        if (c == '"') {
            // In quoted form the first bare quote must be the last byte. A body such as `a" b"`
            // fails here, and the caller keeps the raw text with its quotes.
            if (!quoted || i != body.size() - 1)
                return false;
            flush(i);
            *out = result;
            return true;
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        flush(i);
        if (++i >= body.size())
            return false;
        const char e = body[i++];
        if (const char named = namedEscape(e)) {
            result += QLatin1Char(named);
        } else if (e == '0') {
            // Every octal digit that follows "\0" is taken, truncated to 16 bits, so "\012" gives
            // a newline; this is why the writer hex-escapes a digit written after "\0".
            char16_t v = 0;
            while (i < body.size() && body[i] >= '0' && body[i] <= '7')
                v = char16_t(v * 8 + (body[i++] - '0'));
            result += QChar(v);
        } else if (e == 'x') {
            if (i >= body.size() || hexValue(body[i]) < 0)
                return false;
            char16_t v = 0;
            while (i < body.size() && hexValue(body[i]) >= 0)
                v = char16_t(v * 16 + hexValue(body[i++]));
            result += QChar(v);
        } else {
            return false;
        }
        runStart = i;
    }
    if (quoted)
        return false;
    flush(i);
    *out = result;
    return true;
}

// Only one "@" is removed: "@@x" gives "@x", "@@@" gives "@@", and "@x" stays as it is.
QString undoubleAt(QString value)
{
    if (value.startsWith(QLatin1String("@@")))
        value.remove(0, 1);
    return value;
}

} // namespace

QString IniDocument::decodeValue(QByteArrayView text)
{
    text = trimBlanks(text);
    QString decoded;
    if (text.startsWith('"')) {
        if (unescape(text.sliced(1), true, &decoded))
            return undoubleAt(decoded);
    } else if (!text.contains(';') && !text.contains(',') && !text.contains('=')) {
        if (unescape(text, false, &decoded))
            return undoubleAt(decoded);
    }
    // This is the fallback. For "c:\" the backslash has no escape letter after it, unescape fails,
    // and the text is kept as typed.
    return undoubleAt(QString::fromUtf8(text));
}

QByteArray IniDocument::encodeValue(const QString &value)
{
    // Doubling a leading "@" lets decodeValue drop exactly one: "@x" is written "@@x".
    const QString text = value.startsWith(u'@') ? u'@' + value : value;
    QString escaped;
    escaped.reserve(text.size() + 8);
    bool needsQuotes = false;
    bool escapeNextIfHexDigit = false; // so that "\x1" then "a" is not read as "\x1a"
    for (const QChar qc : text) {
        const char16_t ch = qc.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // After a "\0" or "\x" escape, each following hex digit is hex-escaped too. The continue
        // keeps the flag set through such a run, so "\x01" followed by "ab" is written
        // "\x1\x61\x62".
        if (escapeNextIfHexDigit && ch < 0x80 && hexValue(char(ch)) >= 0) {
            escaped += QStringLiteral("\\x") + QString::number(uint(ch), 16);
            continue;
        }
        escapeNextIfHexDigit = false;
        switch (ch) {
        case 0:
            escaped += QLatin1String("\\0");
            escapeNextIfHexDigit = true;
            break;
        case '\a': escaped += QLatin1String("\\a"); break;
        case '\b': escaped += QLatin1String("\\b"); break;
        case '\f': escaped += QLatin1String("\\f"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\v': escaped += QLatin1String("\\v"); break;
        case '"':
        case '\\':
            escaped += u'\\';
            escaped += qc;
            break;
        default:
            // Other control characters below 0x20 become lowercase hex, so 0x1b gives "\x1b".
            if (ch <= 0x1f) {
                escaped += QStringLiteral("\\x") + QString::number(uint(ch), 16);
                escapeNextIfHexDigit = true;
            } else {
                escaped += qc;
            }
        }
    }
    // Quotes keep a leading or trailing space that the reader's trimming would drop. A tab never
    // needs them, since it was already written as "\t".
    if (needsQuotes || escaped.startsWith(u' ') || escaped.endsWith(u' '))
        escaped = u'"' + escaped + u'"';
    return escaped.toUtf8();
}

QString IniDocument::decodeName(QByteArrayView text)
{
    QString out;
    qsizetype runStart = 0;
    const auto flush = [&](qsizetype end) { out += QString::fromUtf8(text.sliced(runStart, end - runStart)); };
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == '\\') {
            flush(i);
            out += u'/';
            runStart = ++i;
            continue;
        }
        if (text[i] != '%') {
            ++i;
            continue;
        }
        // "%U" is followed by four hex digits and "%" alone by two: "a%20b" gives "a b", and
        // "%U00E9" gives "é".
        const bool wide = i + 1 < text.size() && text[i + 1] == 'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = first + digits <= text.size();
        char16_t v = 0;
        for (qsizetype d = 0; ok && d < digits; ++d) {
            const int h = hexValue(text[first + d]);
            ok = h >= 0;
            v = char16_t(v * 16 + h);
        }
        // A malformed escape such as "%G1", or "%4" at the end of the text, keeps its "%"
        // literally, and scanning goes on from the next byte.
        if (!ok) {
            ++i;
            continue;
        }
        flush(i);
        out += QChar(v);
        i = first + digits;
        runStart = i;
    }
    flush(i);
    return out;
}

QByteArray IniDocument::encodeName(const QString &name)
{
    QByteArray out;
    for (const QChar qc : name) {
        const char16_t ch = qc.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_'
                   || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xff) {
            // Units up to 0xff get two uppercase digits, so a space gives "%20" and a backslash
            // gives "%5C". Larger units get four, so each half of a surrogate pair is written
            // separately.
            out += '%' + QByteArray::number(uint(ch), 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(uint(ch), 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

IniDocument::IniDocument(const QByteArray &bytes)
{
    // Empty input leaves no lines and keeps the default final newline, so the first setValue
    // produces a file ending in "\n".
    if (!bytes.isEmpty()) {
        m_lines = bytes.split('\n');
        m_finalNewline = bytes.endsWith('\n');
        // split leaves an empty element after a trailing "\n"; dropping it keeps one list entry
        // per file line.
        if (m_finalNewline)
            m_lines.removeLast();
    }
    parse();
}

void IniDocument::parse()
{
    m_entries.clear();
    m_sectionLastLine.clear();
    QString section;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray &text = std::as_const(m_lines)[i];
        QByteArrayView raw = text;
        // A UTF-8 byte order mark is skipped for parsing only. The stored line keeps it, and
        // valueStart below is still measured from the start of the stored line.
        if (i == 0 && raw.startsWith("\xef\xbb\xbf"))
            raw = raw.sliced(3);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QByteArrayView line = trimBlanks(raw);
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            // A header without "]" takes the rest of the line as its name; for "[a]" the slice is
            // one byte from index 1, giving "a". A repeated header moves its section's last line
            // into the new block.
            section = decodeName(trimBlanks(line.sliced(1, (close < 0 ? line.size() : close) - 1)));
            m_sectionLastLine.insert(section, i);
            continue;
        }
        // Any other text belongs to its section, so a new key goes after it.
        if (m_sectionLastLine.contains(section))
            m_sectionLastLine[section] = i;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue; // not a key line; the keys around it still count
        const QString key = decodeName(trimBlanks(line.first(equals)));
        if (key.isEmpty())
            continue;
        // The offset is measured in the stored line, so it counts any BOM and leading blanks. It
        // is then moved past the blanks after "=", so a rewrite keeps "key = " exactly as typed.
        qsizetype valueStart = line.data() - text.constData() + equals + 1;
        while (valueStart < text.size() && isBlank(text[valueStart]))
            ++valueStart;
        // insert replaces an earlier entry, so the key's last line is the one that is read and
        // rewritten.
        m_entries[section].insert(key, Entry{i, valueStart, decodeValue(line.sliced(equals + 1))});
    }
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const auto s = m_entries.constFind(section);
    if (s == m_entries.cend())
        return std::nullopt;
    const auto e = s->constFind(key);
    if (e == s->cend())
        return std::nullopt;
    return e->value;
}

// Only the first line is checked. If it ends in "\r", every added line also carries one before the
// "\n" that toBytes puts between lines.
QByteArray IniDocument::lineEnd() const
{
    // New lines follow the file's own line ends.
    return !m_lines.isEmpty() && m_lines.first().endsWith('\r') ? QByteArrayLiteral("\r") : QByteArray();
}

bool IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    // this-> is needed because the parameter named value hides the member function.
    const std::optional<QString> old = this->value(section, key);
    if (old && *old == value)
        return false;
    const QByteArray cr = lineEnd();
    const QByteArray keyLine = encodeName(key) + '=' + encodeValue(value) + cr;
    if (old) {
        const Entry &e = m_entries[section][key];
        QByteArray &line = m_lines[e.line];
        // Everything from the value's start to the end of the line is replaced, and a "\r" that
        // ended the line is put back. The key text and the blanks before the value stay.
        line = line.left(e.valueStart) + encodeValue(value) + (line.endsWith('\r') ? "\r" : "");
    } else if (const auto last = m_sectionLastLine.constFind(section); last != m_sectionLastLine.cend()) {
        // When the section ends at the file's last line, the new key becomes the last line, so the
        // file is given a final newline.
        if (*last + 1 == m_lines.size())
            m_finalNewline = true;
        m_lines.insert(*last + 1, keyLine);
    } else {
        // A blank separator line is added unless the file already ends in one; in CRLF files, cr
        // makes that line "\r".
        if (!m_lines.isEmpty() && !isBlankLine(m_lines.last()))
            m_lines.append(cr);
        m_lines.append('[' + encodeName(section) + ']' + cr);
        m_lines.append(keyLine);
        m_finalNewline = true;
    }
    // Inserted lines shift the indexes held in m_entries and m_sectionLastLine, so both are
    // rebuilt.
    parse();
    return true;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out = m_lines.join('\n');
    // An empty line list gives empty bytes, even when m_finalNewline is set.
    if (m_finalNewline && !m_lines.isEmpty())
        out += '\n';
    return out;
}
