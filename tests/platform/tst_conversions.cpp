/*
 * Table-driven checks of the runtime's text and number conversions. Each data function lists an
 * input with the expected value and the runtime error number, and the matching test runs the
 * conversion through errorOf, so a thrown RuntimeError becomes a number it can compare. A row that
 * expects error 0 also compares the value; a row that expects an error ignores it. Besides text to
 * Boolean, 16-bit, 32-bit and single conversions, the file covers the numeric prefix reader val,
 * pattern formatting, the leading blank of str and channel clamping in rgb.
 */
#include "platform/core/conversions.h"
#include "platform/core/runtimeerror.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace rt;

// Lets std::int16_t travel through QVariant and so through QTest data columns.
Q_DECLARE_METATYPE(std::int16_t)

namespace {
// The error number a conversion raised, 0 when it raised none.
template<class F>
int errorOf(F &&f)
{
    // Runs f once; any exception other than RuntimeError is not caught here and reaches the test
    // framework.
    try {
        f();
    } catch (const RuntimeError &e) {
        return e.number();
    }
    return 0;
}
} // namespace

class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    void textToBoolean_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("error");
        QTest::newRow("True") << "True" << true << 0;
        QTest::newRow("false lower") << "false" << false << 0;
        QTest::newRow("TRUE upper") << "TRUE" << true << 0;
        QTest::newRow("blanks around") << "  True " << true << 0;
        // Numeric text converts by value: zero is false, and any other number, including -1 and
        // fractions, is true.
        QTest::newRow("zero") << "0" << false << 0;
        QTest::newRow("minus one") << "-1" << true << 0;
        QTest::newRow("fraction") << "0.5" << true << 0;
        QTest::newRow("number 7") << "7" << true << 0;
        // Empty text and words other than True or False, in any case, raise a type mismatch; a
        // trailing letter spoils otherwise valid text.
        QTest::newRow("empty") << "" << false << int(ErrTypeMismatch);
        QTest::newRow("word") << "yes" << false << int(ErrTypeMismatch);
        QTest::newRow("Truex") << "Truex" << false << int(ErrTypeMismatch);
    }
    void textToBoolean()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QFETCH(int, error);
        bool value = !expected;
        // value is written only if cbool returns, so after an error it keeps its start value,
        // which is then not compared.
        QCOMPARE(errorOf([&] { value = cbool(text); }), error);
        if (error == 0)
            QCOMPARE(value, expected);
    }

    void textTo16BitInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("error");
        QTest::newRow("plain") << "6000" << 6000 << 0;
        QTest::newRow("negative") << "-12" << -12 << 0;
        // Halves round to the even neighbour: 4.5 gives 4, 3.5 gives 4 and -2.5 gives -2, while
        // 2.51 is past the half and gives 3.
        QTest::newRow("half to even down") << "4.5" << 4 << 0;
        QTest::newRow("half to even up") << "3.5" << 4 << 0;
        QTest::newRow("negative half") << "-2.5" << -2 << 0;
        QTest::newRow("nearest") << "2.51" << 3 << 0;
        QTest::newRow("top of range") << "32767" << 32767 << 0;
        QTest::newRow("bottom of range") << "-32768" << -32768 << 0;
        // The range check comes after rounding: -32768.5 rounds to the even -32768 and fits, while
        // 32767.5 rounds to 32768 and overflows.
        QTest::newRow("rounds into range") << "-32768.5" << -32768 << 0;
        QTest::newRow("rounds out of range") << "32767.5" << 0 << int(ErrOverflow);
        QTest::newRow("overflow") << "40000" << 0 << int(ErrOverflow);
        QTest::newRow("exponent") << "1E3" << 1000 << 0;
        // The &H prefix marks hexadecimal text, so &H10 gives 16.
        QTest::newRow("hex") << "&H10" << 16 << 0;
        QTest::newRow("blanks") << " 12 " << 12 << 0;
        QTest::newRow("text") << "abc" << 0 << int(ErrTypeMismatch);
        QTest::newRow("empty") << "" << 0 << int(ErrTypeMismatch);
        QTest::newRow("trailing text") << "12abc" << 0 << int(ErrTypeMismatch);
        // Boolean words are not numbers here, even though cbool accepts numeric text.
        QTest::newRow("Boolean text") << "True" << 0 << int(ErrTypeMismatch);
    }
    void textTo16BitInteger()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QFETCH(int, error);
        int value = 0;
        QCOMPARE(errorOf([&] { value = cint(text); }), error);
        if (error == 0)
            QCOMPARE(value, expected);
    }

    void textTo32BitInteger()
    {
        QCOMPARE(clng(u"16711680"), 16711680);
        QCOMPARE(clng(u"2147483647"), 2147483647);
        // Uses the same half-to-even rule as cint: 2.5 gives 2.
        QCOMPARE(clng(u"2.5"), 2);
        // One past the 32-bit maximum overflows, and so does 1e400, which is beyond even the range
        // of double, rather than counting as a type mismatch.
        QCOMPARE(errorOf([] { clng(u"2147483648"); }), int(ErrOverflow));
        QCOMPARE(errorOf([] { clng(u"1e400"); }), int(ErrOverflow));
        QCOMPARE(errorOf([] { clng(u"red"); }), int(ErrTypeMismatch));
    }

    void singleTextReadsBackExactly_data()
    {
        QTest::addColumn<float>("value");
        QTest::newRow("zero") << 0.0f;
        QTest::newRow("whole") << 400.0f;
        QTest::newRow("fraction") << 123.456f;
        QTest::newRow("random placement") << 371.93597f;
        QTest::newRow("tiny") << 1.0e-7f;
        QTest::newRow("negative") << -17.25f;
        QTest::newRow("large") << 3.0e38f;
        QTest::newRow("next after 0.1") << std::nextafter(0.1f, 1.0f);
    }
    void singleTextReadsBackExactly()
    {
        QFETCH(float, value);
        // The text must read back through csng to the identical float and stay within 15
        // characters; the float just above 0.1 cannot be written as 0.1, so enough digits must be
        // kept.
        const QString text = sngText(value);
        QCOMPARE(csng(text), value);
        QVERIFY2(text.size() <= 15, qPrintable(text));
    }

    void singleOverflow()
    {
        // 1e39 is above the largest float, about 3.4e38, so it overflows, while the 3e38 row of
        // the round-trip test fits.
        QCOMPARE(errorOf([] { csng(u"1e39"); }), int(ErrOverflow));
        QCOMPARE(errorOf([] { csng(u"x"); }), int(ErrTypeMismatch));
    }

    void numericPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // The value reader skips leading blanks, reads the longest numeric prefix and gives 0 when
        // there is none; no row raises an error.
        QTest::newRow("blank number") << " 5000" << 5000.0;
        QTest::newRow("count line") << " 3 " << 3.0;
        QTest::newRow("stops at text") << "12abc" << 12.0;
        // An embedded blank ends the number, so " 12 34" gives 12.
        QTest::newRow("stops at second blank") << " 12 34" << 12.0;
        QTest::newRow("decimal") << "2.5x" << 2.5;
        QTest::newRow("negative") << "-1" << -1.0;
        QTest::newRow("exponent") << "4e3" << 4000.0;
        // An exponent letter with no digits after it is dropped, leaving 4.
        QTest::newRow("lonely exponent letter") << "4e" << 4.0;
        QTest::newRow("none") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
        QTest::newRow("colon handle") << ":1234" << 0.0;
    }
    void numericPrefix()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(val(text), expected);
    }

    void hugeNumericPrefixIsInfiniteNotACrash()
    {
        // Four hundred nines are beyond the range of double; val must give infinity.
        QVERIFY(std::isinf(val(QString(400, u'9'))));
    }

    void formatPatterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << 1.0 << "000" << "001";
        QTest::newRow("zero") << 0.0 << "000" << "000";
        // Zero placeholders pad but never cut, so 12345 keeps all five digits under 000.
        QTest::newRow("wide") << 12345.0 << "000" << "12345";
        // The % multiplies by 100 before rounding: 0.4999 becomes 49.99, which rounds to 50, and
        // 0.125 becomes 12.5, which rounds away from zero to 13, unlike the half-to-even rule of
        // cint.
        QTest::newRow("three quarters") << 0.75 << "##0 %" << "75 %";
        QTest::newRow("none") << 0.0 << "##0 %" << "0 %";
        QTest::newRow("full") << 1.0 << "##0 %" << "100 %";
        QTest::newRow("rounded") << 0.4999 << "##0 %" << "50 %";
        QTest::newRow("half away from zero") << 0.125 << "##0 %" << "13 %";
    }
    void formatPatterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(format(value, pattern), expected);
    }

    void strHasLeadingBlank()
    {
        // Numbers that are not negative get a blank where the sign would go, and fractions below 1
        // drop the leading zero, so 0.5 gives " .5".
        QCOMPARE(str(3), QStringLiteral(" 3"));
        QCOMPARE(str(0), QStringLiteral(" 0"));
        QCOMPARE(str(-3), QStringLiteral("-3"));
        QCOMPARE(str(0.5), QStringLiteral(" .5"));
        QCOMPARE(str(32767), QStringLiteral(" 32767"));
    }

    void colourClampsChannels()
    {
        // Red packs into the low byte and blue into bits 16 to 23; each channel is clamped to
        // 0..255 first, so 300, 256 and 1000 all act as 255, and -4 acts as 0.
        QCOMPARE(rgb(255, 0, 0), 255);
        QCOMPARE(rgb(0, 255, 0), 65280);
        QCOMPARE(rgb(0, 0, 255), 16711680);
        QCOMPARE(rgb(300, 256, 1000), rgb(255, 255, 255));
        QCOMPARE(rgb(-4, 0, 0), 0);
    }
};

// No application object is made; these conversions run without one.
QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
