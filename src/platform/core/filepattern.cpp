#include "platform/core/filepattern.h"

#include <algorithm>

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
        QString expression;
        expression.reserve(pattern.size() * 2 + 8);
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
    if (m_patterns.empty())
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
    return std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&](const QRegularExpression &re) { return re.match(fileName).hasMatch(); });
}

bool lessByName(const QString &a, const QString &b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

void sortByName(QStringList &names)
{
    std::sort(names.begin(), names.end(), lessByName);
}
