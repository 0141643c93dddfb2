/*
 * Compiles a ";"-separated pattern list once into three forms, match-all, plain endings and
 * anchored case-insensitive expressions, and matches() tries them in that order, cheapest first;
 * lessByName and sortByName give the listing order.
 */
#include "platform/core/filepattern.h"

#include <algorithm>

namespace {

// A kept byte of a name that is not UTF-8 (decodeFileName) is a lone
// surrogate, which the expression engine refuses to look at; for matching it
// stands as one character, which "?" and "*" take.
QString matchableName(const QString &name)
{
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // A proper surrogate pair is one real character and is left as it is; only lone surrogates
        // are replaced.
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace

FilePattern::FilePattern(const QString &patternList) : m_text(patternList)
{
    const QStringList pieces = patternList.split(u';');
    for (const QString &piece : pieces) {
        const QString pattern = piece.trimmed();
        if (pattern.isEmpty())
            continue;
        // "*.*" names every file, with or without an extension.
        if (pattern == u"*" || pattern == u"*.*") {
            m_matchesAll = true;
            continue;
        }
        const QStringView rest = QStringView(pattern).sliced(1);
        // A single leading "*" and no other wildcard, as in "*.mpg", needs only an ending
        // comparison.
        if (pattern.startsWith(u'*') && !rest.contains(u'*') && !rest.contains(u'?')) {
            m_endings.append(rest.toString());
            continue;
        }
        QString expression;
        expression.reserve(pattern.size() * 2 + 8);
        // "a?c*.txt" becomes a.c.* followed by the escaped ".txt"; DotMatchesEverythingOption lets
        // "*" and "?" take any character.
        for (const QChar c : pattern) {
            if (c == u'*')
                expression += QStringLiteral(".*");
            else if (c == u'?')
                expression += u'.';
            else
                expression += QRegularExpression::escape(QString(c));
        }
        m_patterns.emplace_back(QRegularExpression::anchoredPattern(expression),
                                QRegularExpression::CaseInsensitiveOption
                                    | QRegularExpression::DotMatchesEverythingOption);
    }
    // A list of no patterns at all lists every file.
    if (m_patterns.empty() && m_endings.isEmpty())
        m_matchesAll = true;
}

bool FilePattern::isValid(const QString &patternList)
{
    return !patternList.contains(u'/') && !patternList.contains(QChar(0));
}

bool FilePattern::matches(const QString &fileName) const
{
    if (m_matchesAll)
        return true;
    for (const QString &ending : m_endings) {
        if (fileName.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    if (m_patterns.empty())
        return false;
    // The copy with replaced surrogates is made only when the name holds a surrogate.
    const bool keptBytes = std::any_of(fileName.begin(), fileName.end(), [](QChar c) { return c.isSurrogate(); });
    const QString subject = keptBytes ? matchableName(fileName) : fileName;
    return std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&](const QRegularExpression &re) { return re.match(subject).hasMatch(); });
}

bool lessByName(const QString &a, const QString &b)
{
    // "A" and "a" fold to equal, then the case-sensitive compare puts "A" first, so the result
    // does not depend on the order std::sort meets them in.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

void sortByName(QStringList &names)
{
    std::sort(names.begin(), names.end(), lessByName);
}
