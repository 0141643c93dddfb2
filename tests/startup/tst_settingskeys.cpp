/*
 * Checks the settings key table against a sandboxed store: that key names are unique, that a key's
 * default depends on which reader asks, and that typed reads of stored texts round, overflow or
 * fail with the expected runtime error and message. Values go in through writeText, writeBoolean
 * and writeSingle and come back through the typed readers. The last test reads the startup display
 * modes from a second, empty sandbox and shows that one unconvertible flag stops the whole read.
 */
#include "platform/core/conversions.h"
#include "platform/core/paths.h"
#include "platform/core/runtimeerror.h"
#include "settings/settingskeys.h"
#include "settings/settingsstore.h"
#include "startup/videoscr.h"
#include "support/sandbox.h"

#include <QSet>
#include <QTest>

using namespace settings;

Q_DECLARE_METATYPE(const settings::Key *)
Q_DECLARE_METATYPE(settings::Reader)

namespace {
// Runs f and returns the number of any RuntimeError it throws, copying the error text into message
// when one is given; 0 means f returned normally, and other exception types pass straight through.
int errorOf(const std::function<void()> &f, QString *message = nullptr)
{
    try {
        f();
    } catch (const rt::RuntimeError &e) {
        if (message)
            *message = e.message();
        return e.number();
    }
    return 0;
}
} // namespace

// The key table: names, defaults per reader, and typed reads of stored texts.
class TestSettingsKeys : public QObject
{
    Q_OBJECT

private:
    // One sandbox for the whole test case; initTestCase fails every test if it could not be set
    // up.
    testkit::Sandbox m_sandbox;

private slots:
    void initTestCase() { QVERIFY(m_sandbox.isValid()); }

    void keyNamesAreUnique()
    {
        QSet<QString> names;
        for (const Key *k : allKeys()) {
            // The key's name is the failure text, so a duplicate reports which key it was.
            QVERIFY2(!names.contains(k->keyName()), k->name);
            names.insert(k->keyName());
        }
        // Compares addresses, so AlreadyInstalledOnce must point at the InstalledSection object
        // itself.
        QCOMPARE(AlreadyInstalledOnce.section, &InstalledSection);
    }

    void readersDefaults_data()
    {
        QTest::addColumn<const Key *>("key");
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QString>("expected");
        // Defaults differ by reader: GradOn is 1 for stationary playback but 0 in the settings
        // dialog, FireGradInterval is 6000 except for sized floating screens, and
        // PathToLastDirectory is empty for playback but "/" for the copy utility.
        QTest::newRow("GradOn playback") << &GradOn << Reader::Stationary << "1";
        QTest::newRow("GradOn settings dialog") << &GradOn << Reader::SettingsDialog << "0";
        QTest::newRow("FireGradInterval stationary") << &FireGradInterval << Reader::Stationary << "6000";
        QTest::newRow("FireGradInterval FM") << &FireGradInterval << Reader::FloatingMovie << "6000";
        QTest::newRow("FireGradInterval sized") << &FireGradInterval << Reader::FloatingSized << "30000";
        QTest::newRow("PictureTrails FM") << &PictureTrails << Reader::FloatingMovie << "0";
        QTest::newRow("PictureTrails sized") << &PictureTrails << Reader::FloatingSized << "1";
        QTest::newRow("PathToLastDirectory playback") << &PathToLastDirectory << Reader::FloatingSized << "";
        QTest::newRow("PathToLastDirectory copy") << &PathToLastDirectory << Reader::CopyUtility << "/";
        QTest::newRow("MouseSensitivity") << &MouseSensitivity << Reader::Stationary << "4";
        // For PlaybackStoredName the VideoFile default is the slash and file name alone, without
        // the folder.
        QTest::newRow("VideoFile bare name") << &VideoFile << Reader::PlaybackStoredName << "/quorlix10150.mpg";
        QTest::newRow("SmallMovingFramesMode startup") << &SmallMovingFramesMode << Reader::Startup << "True";
        QTest::newRow("VideoPref startup") << &VideoPref << Reader::Startup << "True";
    }
    void readersDefaults()
    {
        QFETCH(const Key *, key);
        QFETCH(Reader, reader);
        QFETCH(QString, expected);
        QCOMPARE(key->defaultFor(reader), expected);
    }

    void videoFileDefaultIsTheDataFolder()
    {
        // GetWindows ends without a slash, so joining it with "/quorlix10150.mpg" yields exactly
        // one separator.
        QCOMPARE(VideoFile.defaultFor(Reader::FloatingMovie), GetWindows() + QStringLiteral("/quorlix10150.mpg"));
        QVERIFY(!GetWindows().endsWith(u'/'));
    }

    void typedReadsOfStoredTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("int16");
        QTest::addColumn<int>("error");
        // 4.5 reads as 4 because halves round to even; 40000 exceeds the 16-bit maximum of 32767
        // and raises ErrOverflow; an empty text is a type mismatch, not 0.
        QTest::newRow("4.5 halves to even") << "4.5" << 4 << 0;
        QTest::newRow("plain") << "6" << 6 << 0;
        QTest::newRow("abc") << "abc" << 0 << int(rt::ErrTypeMismatch);
        QTest::newRow("out of 16-bit range") << "40000" << 0 << int(rt::ErrOverflow);
        QTest::newRow("empty") << "" << 0 << int(rt::ErrTypeMismatch);
    }
    void typedReadsOfStoredTexts()
    {
        QFETCH(QString, stored);
        QFETCH(int, int16);
        QFETCH(int, error);
        // Each row overwrites the same key before reading it.
        writeText(MouseSensitivity, stored);
        int value = -1;
        QString message;
        QCOMPARE(errorOf([&] { value = readInt16(MouseSensitivity, Reader::Stationary); }, &message), error);
        if (error == 0) {
            QCOMPARE(value, int16);
        } else {
            // On failure the message must quote both the key name and the stored text.
            QVERIFY2(message.contains(QStringLiteral("\"MouseSensitivity\"")), qPrintable(message));
            QVERIFY2(message.contains(u'"' + stored + u'"'), qPrintable(message));
        }
    }

    void levelAbove255ReadsAsItIs()
    {
        writeText(RedLevel, QStringLiteral("300"));
        // readInt16 keeps 300 as it is; only rt::rgb limits the channel, so 300 red yields 255.
        QCOMPARE(readInt16(RedLevel, Reader::Playback), 300);
        QCOMPARE(rt::rgb(300, 0, 0), 255);
    }

    void booleanWritesAndReads()
    {
        writeBoolean(PlaySingleFile, false);
        // writeBoolean stores the text "False", and a text such as "maybe" makes readBoolean raise
        // ErrTypeMismatch.
        QCOMPARE(readText(PlaySingleFile, Reader::Playback), QStringLiteral("False"));
        QCOMPARE(readBoolean(PlaySingleFile, Reader::Playback), false);
        writeText(PlaySingleFile, QStringLiteral("maybe"));
        QCOMPARE(errorOf([] { readBoolean(PlaySingleFile, Reader::Playback); }), int(rt::ErrTypeMismatch));
    }

    void singlePositionReadsBackWhatWasWritten()
    {
        const float top = 371.93597f;
        writeSingle(AMoviePositionTopWhenClosedHalf, top);
        // The float reads back exactly, and the left position, never written, reads as 0.
        QCOMPARE(readSingle(AMoviePositionTopWhenClosedHalf, Reader::FloatingSized), top);
        QCOMPARE(readSingle(AMoviePositionLeftWhenClosedHalf, Reader::FloatingSized), 0.0f);
    }

    void displayModesOfAFreshStore()
    {
        // A second sandbox, alive only for this test, gives an empty store.
        const testkit::Sandbox fresh;
        const videoscr::DisplayModes m = videoscr::readDisplayModes();
        QVERIFY(m.SmallMovingFramesMode);
        QVERIFY(m.VideoPref);
        QVERIFY(!m.AbsoluteFullScreenDisplayMode && !m.OneHalfScreenDisplayMode && !m.OneFourthScreenDisplayMode
                && !m.OneSixteenthScreenDisplayMode);
        // A value that converts to no Boolean stops the start.
        writeText(OneHalfScreenDisplayMode, QStringLiteral("sometimes"));
        QString message;
        QCOMPARE(errorOf([] { videoscr::readDisplayModes(); }, &message), int(rt::ErrTypeMismatch));
        QVERIFY(message.contains(QStringLiteral("OneHalfScreenDisplayMode")));
        // The text "1" reads as true.
        writeText(OneHalfScreenDisplayMode, QStringLiteral("1"));
        QVERIFY(videoscr::readDisplayModes().OneHalfScreenDisplayMode);
    }
};

QTEST_GUILESS_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
