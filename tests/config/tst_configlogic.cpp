/*
 * Drives two conversions in configlogic through data-driven rows. In the first, a milliseconds
 * interval becomes a displayed text and a width, or no value at all. In the second, an integer
 * becomes a check box state or raises a runtime error.
 */
#include "config/configlogic.h"
#include "platform/core/runtimeerror.h"

#include <QTest>

class TestConfigLogic : public QObject
{
    Q_OBJECT

private slots:
    // Only whole seconds from 1 to 30 give a value. One-digit texts expect a width of 200 and
    // two-digit texts 315. Fractions, values just below a step, and values outside the range,
    // including 0 and negatives, give none.
    void intervalInSeconds_data()
    {
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::newRow("lowest") << 1000 << "1" << 200;
        QTest::newRow("last one digit") << 9000 << "9" << 200;
        QTest::newRow("first two digits") << 10000 << "10" << 315;
        QTest::newRow("highest") << 30000 << "30" << 315;
        QTest::newRow("between steps") << 6500 << QString() << 0;
        QTest::newRow("one below a step") << 9999 << QString() << 0;
        QTest::newRow("below the range") << 0 << QString() << 0;
        QTest::newRow("beyond the range") << 31000 << QString() << 0;
        QTest::newRow("negative whole seconds") << -2000 << QString() << 0;
    }

    // An empty text in a row stands for "no value expected", so has_value must be false exactly
    // when the text is empty.
    void intervalInSeconds()
    {
        QFETCH(int, milliseconds);
        QFETCH(QString, text);
        QFETCH(int, width);
        const auto shown = configlogic::intervalInSeconds(milliseconds);
        QCOMPARE(shown.has_value(), !text.isEmpty());
        if (shown) {
            QCOMPARE(shown->text, text);
            QCOMPARE(shown->widthTwips, width);
        }
    }

    // Only 0 and 1 are valid, meaning clear and ticked. Any other value must raise the error.
    void checkBoxValue_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("checked");
        QTest::newRow("clear") << 0 << true << false;
        QTest::newRow("ticked") << 1 << true << true;
        QTest::newRow("two") << 2 << false << false;
        QTest::newRow("minus one") << -1 << false << false;
    }

    void checkBoxValue()
    {
        QFETCH(int, value);
        QFETCH(bool, valid);
        QFETCH(bool, checked);
        // If a valid row throws, the catch branch fails on !valid. If an invalid row returns
        // normally, QVERIFY(valid) fails. Either way, the expected outcome is checked in both
        // directions.
        try {
            QCOMPARE(configlogic::checkBoxValue(value), checked);
            QVERIFY(valid);
        } catch (const rt::RuntimeError &error) {
            QVERIFY(!valid);
            QCOMPARE(error.number(), int(rt::ErrInvalidPropertyValue));
        }
    }
};

QTEST_GUILESS_MAIN(TestConfigLogic)
#include "tst_configlogic.moc"
