#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

// A file list's pattern list: patterns separated by ";", each matched against
// a whole file name without regard to case; "*" stands for any run of
// characters and "?" for one character, everything else for itself.
class FilePattern
{
public:
    explicit FilePattern(const QString &patternList = QStringLiteral("*.*"));

    // False for a pattern list that no file name could ever match because a
    // pattern holds "/" or a NUL; such a list is refused as a value.
    static bool isValid(const QString &patternList);

    QString text() const { return m_text; }
    bool matches(const QString &fileName) const;

private:
    QString m_text;
    bool m_matchesAll = false;
    // "*.mpg" and the like, the common case, are compared as endings.
    QStringList m_endings;
    std::vector<QRegularExpression> m_patterns;
};

// The order in which the lists show names: without regard to case, and names
// that differ only in case in a fixed order.
bool lessByName(const QString &a, const QString &b);
void sortByName(QStringList &names);
