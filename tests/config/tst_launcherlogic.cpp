/*
 * Tests launcher::RotateText, which moves the first character of a text to its end, writes the
 * result back into its argument and also returns it. The table covers blanks moving both ways, a
 * single character and the empty text. The second test checks that a text of length n comes back
 * to itself after exactly n rotations and at no earlier step; one case is the launcher title
 * padded with 88 blanks.
 */
#include "config/launcherlogic.h"

#include <QTest>

class TestLauncherLogic : public QObject
{
    Q_OBJECT

private slots:
    void rotatesOnePlaceLeft_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rotated");
        QTest::newRow("word") << "Quorlix" << "uorlixQ";
        QTest::newRow("leading blank goes to the end") << " ab" << "ab ";
        QTest::newRow("trailing blanks come to the front") << "a  " << "  a";
        QTest::newRow("one character") << "Q" << "Q";
        QTest::newRow("empty") << "" << "";
    }
    void rotatesOnePlaceLeft()
    {
        QFETCH(QString, text);
        QFETCH(QString, rotated);
        // A copy is passed, so that the row's text stays intact for comparison.
        QString argument = text;
        QCOMPARE(launcher::RotateText(argument), rotated);
        // The argument holds the result too.
        QCOMPARE(argument, rotated);
    }

    void aTextOfLengthNReturnsAfterNRotations_data()
    {
        QTest::addColumn<QString>("text");
        // The 88 trailing blanks form a run of identical characters; rotating through it must
        // still never reproduce the start early.
        QTest::newRow("the launcher's title") << QStringLiteral("Quorlix Software Video Screensaver") + QString(88, u' ');
        QTest::newRow("short") << QStringLiteral("abcde");
    }
    void aTextOfLengthNReturnsAfterNRotations()
    {
        QFETCH(QString, text);
        QString caption = text;
        // Runs n - 1 rotations; after each one the length must be kept and the text must differ
        // from the start.
        for (int i = 1; i < text.size(); ++i) {
            launcher::RotateText(caption);
            QCOMPARE(caption.size(), text.size());
            QVERIFY2(caption != text, qPrintable(QStringLiteral("back after %1 rotations").arg(i)));
        }
        // The nth rotation must restore the text exactly.
        launcher::RotateText(caption);
        QCOMPARE(caption, text);
    }
};

// No application object is created, because only string handling is tested.
QTEST_APPLESS_MAIN(TestLauncherLogic)
#include "tst_launcherlogic.moc"
