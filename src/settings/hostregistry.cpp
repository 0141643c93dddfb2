/*
 * Keeps registry-like values in one text file laid out as a registry export, and reads the whole
 * file on every call. query() walks the lines, tracks whether the current header names the wanted
 * key, and parses the matching value lines. setValue() rewrites the file with one value replaced
 * or added. Key and value names compare without regard to case.
 */
#include "settings/hostregistry.h"

#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace hostreg {

namespace {

struct Line
{
    QString section; // "HKEY_CURRENT_USER\Control Panel\Desktop", case kept
    QString name;    // value name, empty for a section line or other text
    QString raw;
};

QString unescape(QStringView quoted)
{
    QString out;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        // A backslash is dropped and the character after it is taken as it is, so `a\"b` gives
        // `a"b`. A backslash at the very end is kept.
        if (quoted[i] == u'\\' && i + 1 < quoted.size())
            ++i;
        out += quoted[i];
    }
    return out;
}

QString escape(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    return out;
}

// Splits `"name"=rest` into the name and the rest; false for other lines.
bool splitValueLine(QStringView line, QString *name, QStringView *rest)
{
    if (!line.startsWith(u'"'))
        return false;
    qsizetype i = 1;
    // Escaped characters are skipped, so a quote inside the name does not end it: `"A\"B"=dword:1`
    // gives the name `A"B` and the rest `dword:1`.
    while (i < line.size() && line[i] != u'"') {
        if (line[i] == u'\\')
            ++i;
        ++i;
    }
    // The equals sign has to follow the closing quote directly; with a space between them the line
    // is not a value line.
    if (i >= line.size() || i + 1 >= line.size() || line[i + 1] != u'=')
        return false;
    *name = unescape(line.mid(1, i - 1));
    *rest = line.mid(i + 2);
    return true;
}

std::optional<Value> parseData(QStringView data)
{
    data = data.trimmed();
    if (data.startsWith(u"dword:", Qt::CaseInsensitive)) {
        bool ok = false;
        // The digits are read in base 16, so `dword:0000000a` gives 10, and text that is not hex
        // gives nothing.
        const uint n = data.mid(6).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return Value{REG_DWORD, {}, n};
    }
    if (data.size() >= 2 && data.startsWith(u'"') && data.endsWith(u'"'))
        return Value{REG_SZ, unescape(data.mid(1, data.size() - 2)), 0};
    return std::nullopt;
}

QString sectionName(std::int32_t root, const QString &subKey)
{
    QString sub = subKey;
    // Leading backslashes are dropped, so HKEY_CURRENT_USER with `\Control Panel\Desktop` gives
    // `HKEY_CURRENT_USER\Control Panel\Desktop`, and an empty key gives the bare root name.
    while (sub.startsWith(u'\\'))
        sub.remove(0, 1);
    return sub.isEmpty() ? rootKeyName(root) : rootKeyName(root) + u'\\' + sub;
}

QStringList readLines()
{
    QFile file(filePath());
    // A missing or unreadable file reads as no lines, so query() finds nothing and setValue()
    // builds the file from nothing.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Splitting on the newline alone leaves any carriage return on a line; the callers trim each
    // line before they use it.
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

} // namespace

QString filePath()
{
    return userConfigFolder() + QStringLiteral("/hostregistry.reg");
}

QString rootKeyName(std::int32_t root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_PERFORMANCE_DATA: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKEY_DYN_DATA: return QStringLiteral("HKEY_DYN_DATA");
    default: return {};
    }
}

std::optional<Value> query(std::int32_t root, const QString &subKey, const QString &valueName)
{
    if (rootKeyName(root).isEmpty())
        return std::nullopt;
    const QString wanted = sectionName(root, subKey);
    bool inSection = false;
    std::optional<Value> found;
    for (const QString &rawLine : readLines()) {
        const QStringView line = QStringView(rawLine).trimmed();
        // Every header resets inSection, so value lines count only under a header that names the
        // wanted key, in any repeat of that section.
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // Key names compare without regard to case, as the host's do.
            inSection = line.mid(1, line.size() - 2).compare(wanted, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString name;
        QStringView rest;
        if (inSection && splitValueLine(line, &name, &rest)
            && name.compare(valueName, Qt::CaseInsensitive) == 0) {
            // A later line of the same name that does not parse also wins, and then nothing is
            // found.
            found = parseData(rest); // the last line of a name wins
        }
    }
    return found;
}

bool setValue(std::int32_t root, const QString &subKey, const QString &valueName, const Value &value)
{
    if (rootKeyName(root).isEmpty())
        return false;
    const QString wanted = sectionName(root, subKey);
    // A DWORD is written as eight zero-padded hex digits, so 1 becomes dword:00000001.
    const QString data = value.type == REG_DWORD
        ? QStringLiteral("dword:%1").arg(value.number, 8, 16, QChar(u'0'))
        : u'"' + escape(value.text) + u'"';
    const QString newLine = u'"' + escape(valueName) + QStringLiteral("\"=") + data;

    QStringList lines = readLines();
    // Trailing blank lines are dropped so that an added line or section does not come after a gap.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    qsizetype sectionAt = -1;
    qsizetype insertAt = -1;
    bool replaced = false;
    // Values are replaced only after a matching header and before insertAt, the next other header,
    // so only the first block of a repeated section changes.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView line = QStringView(lines[i]).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const bool match = line.mid(1, line.size() - 2).compare(wanted, Qt::CaseInsensitive) == 0;
            if (match)
                sectionAt = i;
            else if (sectionAt >= 0 && insertAt < 0)
                insertAt = i;
            continue;
        }
        QString name;
        QStringView rest;
        if (sectionAt >= 0 && insertAt < 0 && splitValueLine(line, &name, &rest)
            && name.compare(valueName, Qt::CaseInsensitive) == 0) {
            lines[i] = newLine;
            replaced = true;
        }
    }
    if (!replaced) {
        if (sectionAt < 0) {
            if (!lines.isEmpty())
                lines << QString();
            lines << u'[' + wanted + u']' << newLine;
        } else {
            // The new line goes just before the next section's header, or at the end of the file
            // when the section is the last one.
            lines.insert(insertAt < 0 ? lines.size() : insertAt, newLine);
        }
    }

    QDir().mkpath(userConfigFolder());
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    // commit() replaces the old file only when everything was written, and returns false
    // otherwise.
    return file.commit();
}

} // namespace hostreg
