/*
 * Unit-tests mixerlogic, the sound dialog's rules, as pure functions with data-driven rows and no
 * application object. The cases cover tick spacing, the inverted mapping between slider position
 * and level, the percentage label with and without a range, and the keyboard rule for the mute
 * box.
 */
#include "platform/core/runtimeerror.h"
#include "sound/mixerlogic.h"

#include <QTest>

#include <limits>

// The sound dialog's rules without its window.
class TestMixerLogic : public QObject
{
    Q_OBJECT

private slots:
    void tickSpacingIsATenthOfTheRange_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("spacing");
        // Spacing is a tenth of the span, truncated: 65535 gives 6553, 31 gives 3 and 9 gives 0.
        // The full int range spans 4294967295, and the expected 429496729 needs that span computed
        // wider than int.
        QTest::newRow("0..65535") << 0 << 65535 << 6553;
        QTest::newRow("0..65536 (sound server)") << 0 << 65536 << 6553;
        QTest::newRow("0..31 (card, truncated)") << 0 << 31 << 3;
        QTest::newRow("0..9 rounds to no ticks") << 0 << 9 << 0;
        QTest::newRow("no mixer 0..0") << 0 << 0 << 0;
        // A negative minimum counts toward the span: 0 - (-100) = 100, a tenth of which is 10.
        QTest::newRow("negative minimum") << -100 << 0 << 10;
        QTest::newRow("whole 32-bit range") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max()
                                            << 429496729;
    }

    void tickSpacingIsATenthOfTheRange()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, spacing);
        QCOMPARE(mixerlogic::tickSpacing(minimum, maximum), spacing);
    }

    void topOfTheSliderIsLoudest_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("level");
        QTest::newRow("top") << 65536 << 0 << 65536;
        QTest::newRow("a quarter from the top") << 65536 << 16384 << 49152;
        QTest::newRow("bottom") << 65536 << 65536 << 0;
        QTest::newRow("no mixer") << 0 << 0 << 0;
    }

    void topOfTheSliderIsLoudest()
    {
        QFETCH(int, maximum);
        QFETCH(int, position);
        QFETCH(int, level);
        // Each row is checked both ways, so the two functions must be inverses, with position +
        // level = maximum.
        QCOMPARE(mixerlogic::levelForPosition(maximum, position), level);
        QCOMPARE(mixerlogic::positionForLevel(maximum, level), position);
    }

    void percentageLabel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::newRow("three quarters") << 49152 << 65536 << QStringLiteral("75 %");
        QTest::newRow("full") << 65536 << 65536 << QStringLiteral("100 %");
        QTest::newRow("silent") << 0 << 65536 << QStringLiteral("0 %");
        // 1 / 200 = 0.5 %, which rounds half up to "1 %". 327 / 65536 = 0.499 % stays "0 %".
        QTest::newRow("half up rounds up") << 1 << 200 << QStringLiteral("1 %");
        QTest::newRow("just under a half") << 327 << 65536 << QStringLiteral("0 %");
        // Levels above the maximum are not clamped: 98304 / 65536 = 150 %.
        QTest::newRow("above full") << 98304 << 65536 << QStringLiteral("150 %");
    }

    void percentageLabel()
    {
        QFETCH(int, level);
        QFETCH(int, maximum);
        QFETCH(QString, text);
        QCOMPARE(mixerlogic::percentText(level, maximum), text);
        // Where a range exists, the optional form wraps the same text.
        QCOMPARE(mixerlogic::percentTextIfDefined(level, maximum), std::optional<QString>(text));
    }

    void percentageWithoutARange_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("error");
        // With maximum 0 the optional form gives nullopt, and percentText throws rt::RuntimeError.
        // The error number depends on the level: rt::ErrOverflow for 0 / 0 and 11 for 5 / 0.
        QTest::newRow("0 / 0") << 0 << int(rt::ErrOverflow);
        QTest::newRow("5 / 0") << 5 << 11;
    }

    void percentageWithoutARange()
    {
        QFETCH(int, level);
        QFETCH(int, error);
        QCOMPARE(mixerlogic::percentTextIfDefined(level, 0), std::nullopt);
        try {
            mixerlogic::percentText(level, 0);
            // Reached only if percentText did not throw.
            QFAIL("no error raised");
        } catch (const rt::RuntimeError &e) {
            QCOMPARE(e.number(), error);
        }
    }

    void keyboardRule_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("checkedAfter");
        QTest::addColumn<bool>("unmuteNow");
        QTest::newRow("x checks") << false << int('x') << true << false;
        QTest::newRow("x unchecks") << true << int('x') << false << false;
        // Keys are passed as int codes. Per the row names, only upper-case S unmutes. Lower-case s
        // and Enter toggle the box like any other key.
        QTest::newRow("S unmutes, box stays unchecked") << false << 83 << false << true;
        QTest::newRow("S unchecks a checked box") << true << 83 << false << false;
        QTest::newRow("small s checks") << false << int('s') << true << false;
        QTest::newRow("Enter checks") << false << 13 << true << false;
    }

    void keyboardRule()
    {
        QFETCH(bool, checked);
        QFETCH(int, key);
        QFETCH(bool, checkedAfter);
        QFETCH(bool, unmuteNow);
        const mixerlogic::KeyOutcome outcome = mixerlogic::keyTyped(checked, key);
        QCOMPARE(outcome.checked, checkedAfter);
        QCOMPARE(outcome.unmuteNow, unmuteNow);
    }
};

// No QApplication is needed because mixerlogic is tested without widgets.
QTEST_APPLESS_MAIN(TestMixerLogic)
#include "tst_mixerlogic.moc"
