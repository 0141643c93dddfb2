/*
 * Tests FilePattern, which matches file names against a semicolon-separated list of wildcard
 * pieces, together with the name-order helpers sortByName and lessByName. The table shows the
 * rules: matching ignores case and covers the whole name, only * and ? are wildcards, every other
 * sign stands for itself, and an empty list matches everything. A kept byte or a surrogate pair
 * counts as one character. isValid refuses a piece that holds a slash or a NUL character.
 */
#include "platform/core/filenamebytes.h"
#include "platform/core/filepattern.h"

#include <QtTest>

class TestFilePattern : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void validity();
    void nameOrder();
};

void TestFilePattern::matches_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension") << "*.mpg" << "a.mpg" << true;
    QTest::newRow("any case") << "*.mpg" << "A.MPG" << true;
    QTest::newRow("pattern in capitals") << "*.MPEG" << "c.mpeg" << true;
    QTest::newRow("longer extension") << "*.mpg" << "a.mpgx" << false;
    QTest::newRow("whole name only") << "*.mpg" << "a.mpg.txt" << false;
    QTest::newRow("second of a list") << "*.mpv;*.mpg;*.avi" << "clip.avi" << true;
    QTest::newRow("none of a list") << "*.mpv;*.mpg;*.avi" << "clip.wmv" << false;
    QTest::newRow("blanks around pieces") << "*.mpg; *.avi" << "x.avi" << true;
    QTest::newRow("question mark is one character") << "a?c.mpg" << "abc.mpg" << true;
    QTest::newRow("question mark is not none") << "a?c.mpg" << "ac.mpg" << false;
    QTest::newRow("brackets are themselves") << "[ab].mpg" << "[ab].mpg" << true;
    QTest::newRow("brackets are no class") << "[ab].mpg" << "a.mpg" << false;
    QTest::newRow("other signs are themselves") << "x+y(1)$.mpg" << "x+y(1)$.mpg" << true;
    // *.* also matches a name that has no dot at all.
    QTest::newRow("star.star, no extension") << "*.*" << "README" << true;
    QTest::newRow("empty list lists all") << "" << "anything" << true;
    // Empty pieces are skipped, so a list of only separators behaves like an empty list.
    QTest::newRow("only separators list all") << ";;" << "anything" << true;
    QTest::newRow("star in the middle") << "clip*.mpg" << "clip 12.mpg" << true;
    QTest::newRow("non-ASCII, any case") << QStringLiteral("\u00e9t\u00e9*") << QStringLiteral("\u00c9T\u00c9.mpg") << true;
    QTest::newRow("non-ASCII ending, any case") << QStringLiteral("*.\u00e9t\u00e9") << QStringLiteral("x.\u00c9T\u00c9") << true;
    QTest::newRow("ending without a dot") << "*clip" << "myclip" << true;
    QTest::newRow("ending is the whole end") << "*clip" << "myclip.mpg" << false;
    // Names whose bytes are not UTF-8 hold kept bytes (U+DC80 + byte).
    QTest::newRow("kept byte, extension") << "*.mpg" << decodeFileName("caf\xe9.mpg") << true;
    // The kept byte for 0xe9 counts as one character, so ? matches it.
    QTest::newRow("kept byte is one character") << "caf?.mpg" << decodeFileName("caf\xe9.mpg") << true;
    QTest::newRow("kept bytes under a star") << "c*.avi;x.mpg" << decodeFileName("c\xff\xfe.avi") << true;
    QTest::newRow("kept byte, other extension") << "c*.avi" << decodeFileName("c\xe9.mpg") << false;
    // U+1F600 takes two UTF-16 units, yet ? matches it as a single character.
    QTest::newRow("pair of surrogates is one character") << "a?.mpg" << QStringLiteral("a\U0001F600.mpg") << true;
}

void TestFilePattern::matches()
{
    QFETCH(QString, patterns);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    // Each row builds a new FilePattern from its list.
    QCOMPARE(FilePattern(patterns).matches(name), matches);
}

void TestFilePattern::validity()
{
    QVERIFY(FilePattern::isValid(QStringLiteral("*.mpg;*.avi")));
    QVERIFY(FilePattern::isValid(QString()));
    QVERIFY(!FilePattern::isValid(QStringLiteral("*.mpg;videos/*.avi")));
    // A NUL character at the end makes the pattern invalid.
    QVERIFY(!FilePattern::isValid(QStringLiteral("*.mpg") + QChar(0)));
}

void TestFilePattern::nameOrder()
{
    QStringList names{"b.mpg", "a.mpg", "C.mpg", "A.mpg", "B10.mpg", "b2.mpg"};
    sortByName(names);
    // Case is ignored first and uppercase comes first on a tie, so A.mpg precedes a.mpg. Digits
    // compare as characters: B10 precedes b2 because '1' is less than '2', and b.mpg precedes
    // B10.mpg because '.' is less than '1'.
    QCOMPARE(names, (QStringList{"A.mpg", "a.mpg", "b.mpg", "B10.mpg", "b2.mpg", "C.mpg"}));
    // Equal names are not less than each other, which std::sort needs from a comparison.
    QVERIFY(!lessByName(QStringLiteral("x"), QStringLiteral("x")));
}

QTEST_GUILESS_MAIN(TestFilePattern)
#include "tst_filepattern.moc"
