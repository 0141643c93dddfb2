/*
 * Reads and writes the keys of the settings table through GetSetting and SaveSetting, in the file
 * named by Application and in the section each key points to. A missing key gets the default
 * listed for the asking reader. Playback's entry also serves the narrower playback readers. Typed
 * conversions run inside convert, which rethrows a run-time error with the key name and the stored
 * text attached. Writes use fixed text forms.
 */
#include "settings/settingskeys.h"

#include "platform/core/conversions.h"
#include "platform/core/paths.h"
#include "platform/core/runtimeerror.h"
#include "settings/settingsstore.h"

namespace settings {

namespace {

// Only these readers fall back to the Playback default. PlaybackStoredName is not among them, so
// it never gets VideoFile's full path default.
bool narrowerPlaybackReader(Reader r)
{
    return r == Reader::Stationary || r == Reader::FloatingMovie || r == Reader::FloatingSized;
}

// "<windows>/quorlix10150.mpg" becomes the text of GetWindows() followed by "/quorlix10150.mpg";
// text without the prefix is kept unchanged.
QString expand(const char *value)
{
    QString text = QString::fromUtf8(value);
    static const QString windows = QStringLiteral("<windows>");
    if (text.startsWith(windows))
        text = GetWindows() + text.mid(windows.size());
    return text;
}

// The return type follows the conversion. A RuntimeError it throws is replaced by the one
// withSetting builds from this key's name and the stored text.
template<class F>
auto convert(const Key &key, const QString &stored, F &&conversion)
{
    try {
        return conversion(stored);
    } catch (const rt::RuntimeError &error) {
        throw error.withSetting(key.keyName(), stored);
    }
}

} // namespace

QString Key::defaultFor(Reader reader) const
{
    for (const ReaderDefault &d : defaults) {
        // The null check skips the QX_NO fillers, which carry Reader::Startup but no value. For
        // example, GradOn read by FloatingMovie has no entry of its own and gets the Playback "1"
        // below.
        if (d.value && d.reader == reader)
            return expand(d.value);
    }
    // PictureTrails read by Stationary finds neither its own entry nor a Playback one, so it gets
    // "".
    if (narrowerPlaybackReader(reader)) {
        for (const ReaderDefault &d : defaults) {
            if (d.value && d.reader == Reader::Playback)
                return expand(d.value);
        }
    }
    return {};
}

const std::array<const Key *, 41> &allKeys()
{
    // The count is part of the type. A longer list does not compile, and a shorter one leaves null
    // pointers at the end.
    static const std::array<const Key *, 41> keys{
        &VideoPref, &GraphicsPref, &GraphicsPref2, &GraphicsPref3, &SmallMovingFramesMode,
        &FullScreenDisplayMode, &AbsoluteFullScreenDisplayMode, &OneHalfScreenDisplayMode,
        &OneFourthScreenDisplayMode, &OneSixteenthScreenDisplayMode, &MovieWillFloat,
        &MovingMovieSpeed, &PictureTrails, &GradOn, &FireGradInterval, &RedLevel, &GreenLevel,
        &BlueLevel, &BackDropColor, &MouseSensitivity, &PlaySingleFile, &PlayMultipleFiles,
        &PlayInRandomOrder, &VideoFile, &PathToLastDirectory, &PathToLastDirectoryFormDrag,
        &PathToLastDirectoryFrmFileLister, &DisplayPropertiesMovieON, &DisplayPropertiesMovieOFF,
        &ScrollTheTitleBar, &ScreensaverSoundMutePreference, &SystemSoundMutePreference,
        &AMoviePositionTopWhenClosedFM, &AMoviePositionLeftWhenClosedFM,
        &AMoviePositionTopWhenClosedFourth, &AMoviePositionLeftWhenClosedFourth,
        &AMoviePositionTopWhenClosedHalf, &AMoviePositionLeftWhenClosedHalf,
        &AMoviePositionTopWhenClosed16th, &AMoviePositionLeftWhenClosed16th,
        &AlreadyInstalledOnce,
    };
    return keys;
}

QString readText(const Key &key, Reader reader)
{
    return readText(key, key.defaultFor(reader));
}

QString readText(const Key &key, const QString &defaultValue)
{
    // AlreadyInstalledOnce points its section at InstalledSection; every other key uses Section.
    return GetSetting(Application, *key.section, key.keyName(), defaultValue);
}

bool toBoolean(const Key &key, const QString &stored)
{
    return convert(key, stored, [](const QString &s) { return rt::cbool(s); });
}

std::int16_t toInt16(const Key &key, const QString &stored)
{
    return convert(key, stored, [](const QString &s) { return rt::cint(s); });
}

std::int32_t toInt32(const Key &key, const QString &stored)
{
    return convert(key, stored, [](const QString &s) { return rt::clng(s); });
}

float toSingle(const Key &key, const QString &stored)
{
    return convert(key, stored, [](const QString &s) { return rt::csng(s); });
}

bool readBoolean(const Key &key, Reader reader)
{
    return toBoolean(key, readText(key, reader));
}

std::int16_t readInt16(const Key &key, Reader reader)
{
    return toInt16(key, readText(key, reader));
}

float readSingle(const Key &key, Reader reader)
{
    return toSingle(key, readText(key, reader));
}

void useSetting(const Key &key, const QString &stored, const std::function<void()> &use)
{
    // The lambda ignores the text. The stored text is passed only so that an error raised by use
    // names it.
    convert(key, stored, [&](const QString &) {
        use();
        return 0;
    });
}

void writeText(const Key &key, const QString &value)
{
    // SaveSetting leaves the file untouched when the key already holds this value.
    SaveSetting(Application, *key.section, key.keyName(), value);
}

void writeBoolean(const Key &key, bool value)
{
    // Booleans are written as the text "True" or "False".
    writeText(key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void writeInt(const Key &key, std::int32_t value)
{
    writeText(key, QString::number(value));
}

void writeSingle(const Key &key, float value)
{
    writeText(key, rt::sngText(value));
}

} // namespace settings
