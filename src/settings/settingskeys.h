#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// Every key of the settings store, its stored form and the default each
// reader uses when the key is missing. Windows read and write through here.
namespace settings {

inline const QString Application = QStringLiteral("quorlix");
inline const QString Section = QStringLiteral("Quorlix_7Day_KLMW10150");
inline const QString InstalledSection = QStringLiteral("installed");

enum class Form { Boolean, Int16, Color32, Single, Text };

// Who reads a key; readers of one key may use different defaults.
enum class Reader {
    Startup,
    Preview,
    Launcher,
    SettingsDialog,
    MouseDialog,
    SoundDialog,
    PlaylistEditor,
    SingleVideo,
    CopyUtility,
    DragCopyUtility,
    Playback,       // every playback screen, unless a narrower reader below is listed
    Stationary,     // frm640x480 and frmAbsoluteFullScreenVideo
    FloatingMovie,  // frmFloatingMovie
    FloatingSized,  // the one-half, one-fourth and one-sixteenth floating screens
    PlaybackStoredName, // playback screens' second read of "VideoFile", for comparing
};

struct ReaderDefault
{
    Reader reader;
    const char *value; // "<windows>" at the start stands for GetWindows()
};

struct Key
{
    const char *name;
    Form form;
    std::array<ReaderDefault, 4> defaults;
    const QString *section = &Section;

    QString keyName() const { return QString::fromLatin1(name); }
    // The default `reader` uses; the Playback entry serves the narrower
    // playback readers. A reader the table does not list gets "".
    QString defaultFor(Reader reader) const;
};

#define QX_NO {Reader::Startup, nullptr}

inline const Key VideoPref{"VideoPref", Form::Boolean, {{{Reader::Startup, "True"}, {Reader::Launcher, "True"}, QX_NO, QX_NO}}};
inline const Key GraphicsPref{"GraphicsPref", Form::Boolean, {{{Reader::Launcher, "False"}, QX_NO, QX_NO, QX_NO}}};
inline const Key GraphicsPref2{"GraphicsPref2", Form::Boolean, {{{Reader::Launcher, "False"}, QX_NO, QX_NO, QX_NO}}};
inline const Key GraphicsPref3{"GraphicsPref3", Form::Boolean, {{{Reader::Launcher, "False"}, QX_NO, QX_NO, QX_NO}}};
inline const Key SmallMovingFramesMode{"SmallMovingFramesMode", Form::Boolean, {{{Reader::Startup, "True"}, {Reader::SettingsDialog, "True"}, QX_NO, QX_NO}}};
inline const Key FullScreenDisplayMode{"FullScreenDisplayMode", Form::Boolean, {{{Reader::SettingsDialog, "False"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AbsoluteFullScreenDisplayMode{"AbsoluteFullScreenDisplayMode", Form::Boolean, {{{Reader::Startup, "False"}, {Reader::SettingsDialog, "False"}, QX_NO, QX_NO}}};
inline const Key OneHalfScreenDisplayMode{"OneHalfScreenDisplayMode", Form::Boolean, {{{Reader::Startup, "False"}, {Reader::SettingsDialog, "False"}, QX_NO, QX_NO}}};
inline const Key OneFourthScreenDisplayMode{"OneFourthScreenDisplayMode", Form::Boolean, {{{Reader::Startup, "False"}, {Reader::SettingsDialog, "False"}, QX_NO, QX_NO}}};
inline const Key OneSixteenthScreenDisplayMode{"OneSixteenthScreenDisplayMode", Form::Boolean, {{{Reader::Startup, "False"}, {Reader::SettingsDialog, "False"}, QX_NO, QX_NO}}};
inline const Key MovieWillFloat{"MovieWillFloat", Form::Int16, {{{Reader::Playback, "1"}, {Reader::SettingsDialog, "1"}, QX_NO, QX_NO}}};
inline const Key MovingMovieSpeed{"MovingMovieSpeed", Form::Int16, {{{Reader::Playback, "50"}, {Reader::SettingsDialog, "50"}, QX_NO, QX_NO}}};
inline const Key PictureTrails{"PictureTrails", Form::Int16, {{{Reader::FloatingMovie, "0"}, {Reader::FloatingSized, "1"}, {Reader::SettingsDialog, "1"}, QX_NO}}};
inline const Key GradOn{"GradOn", Form::Int16, {{{Reader::Playback, "1"}, {Reader::SettingsDialog, "0"}, QX_NO, QX_NO}}};
inline const Key FireGradInterval{"FireGradInterval", Form::Int16, {{{Reader::Stationary, "6000"}, {Reader::FloatingMovie, "6000"}, {Reader::FloatingSized, "30000"}, {Reader::SettingsDialog, "6000"}}}};
inline const Key RedLevel{"Red_Level", Form::Int16, {{{Reader::Playback, "255"}, {Reader::SettingsDialog, "255"}, QX_NO, QX_NO}}};
inline const Key GreenLevel{"Green_Level", Form::Int16, {{{Reader::Playback, "255"}, {Reader::SettingsDialog, "255"}, QX_NO, QX_NO}}};
inline const Key BlueLevel{"Blue_Level", Form::Int16, {{{Reader::Playback, "255"}, {Reader::SettingsDialog, "255"}, QX_NO, QX_NO}}};
inline const Key BackDropColor{"BackDropColor", Form::Color32, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key MouseSensitivity{"MouseSensitivity", Form::Int16, {{{Reader::Playback, "4"}, {Reader::MouseDialog, "4"}, QX_NO, QX_NO}}};
inline const Key PlaySingleFile{"PlaySingleFile", Form::Boolean, {{{Reader::Playback, "True"}, {Reader::SettingsDialog, "True"}, QX_NO, QX_NO}}};
inline const Key PlayMultipleFiles{"PlayMultipleFiles", Form::Boolean, {{{Reader::SettingsDialog, "False"}, QX_NO, QX_NO, QX_NO}}};
inline const Key PlayInRandomOrder{"PlayInRandomOrder", Form::Boolean, {{{Reader::Playback, "False"}, {Reader::PlaylistEditor, "False"}, QX_NO, QX_NO}}};
// Playback screens read "VideoFile" twice: once with the bare default name
// (compared with the player's file name) and once with the full default path.
inline const Key VideoFile{"VideoFile", Form::Text, {{{Reader::Playback, "<windows>/quorlix10150.mpg"}, {Reader::PlaybackStoredName, "/quorlix10150.mpg"}, QX_NO, QX_NO}}};
inline const Key PathToLastDirectory{"PathToLastDirectory", Form::Text, {{{Reader::Playback, ""}, {Reader::CopyUtility, "/"}, {Reader::SingleVideo, "/"}, QX_NO}}};
inline const Key PathToLastDirectoryFormDrag{"PathToLastDirectoryFormDrag", Form::Text, {{{Reader::DragCopyUtility, "/"}, QX_NO, QX_NO, QX_NO}}};
inline const Key PathToLastDirectoryFrmFileLister{"PathToLastDirectoryFrmFileLister", Form::Text, {{{Reader::PlaylistEditor, "/"}, QX_NO, QX_NO, QX_NO}}};
inline const Key DisplayPropertiesMovieON{"DisplayPropertiesMovieON", Form::Boolean, {{{Reader::Preview, "False"}, {Reader::SettingsDialog, "False"}, QX_NO, QX_NO}}};
inline const Key DisplayPropertiesMovieOFF{"DisplayPropertiesMovieOFF", Form::Boolean, {{{Reader::SettingsDialog, "True"}, QX_NO, QX_NO, QX_NO}}};
inline const Key ScrollTheTitleBar{"ScrollTheTitleBar", Form::Int16, {{{Reader::Launcher, "1"}, {Reader::SettingsDialog, "1"}, QX_NO, QX_NO}}};
inline const Key ScreensaverSoundMutePreference{"ScreensaverSoundMutePreference", Form::Int16, {{{Reader::SoundDialog, "0"}, {Reader::Playback, "0"}, QX_NO, QX_NO}}};
inline const Key SystemSoundMutePreference{"SystemSoundMutePreference", Form::Boolean, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AMoviePositionTopWhenClosedFM{"AMoviePositionTopWhenClosedFM", Form::Single, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AMoviePositionLeftWhenClosedFM{"AMoviePositionLeftWhenClosedFM", Form::Single, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AMoviePositionTopWhenClosedFourth{"AMoviePositionTopWhenClosedFourth", Form::Single, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AMoviePositionLeftWhenClosedFourth{"AMoviePositionLeftWhenClosedFourth", Form::Single, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AMoviePositionTopWhenClosedHalf{"AMoviePositionTopWhenClosedHalf", Form::Single, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AMoviePositionLeftWhenClosedHalf{"AMoviePositionLeftWhenClosedHalf", Form::Single, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AMoviePositionTopWhenClosed16th{"AMoviePositionTopWhenClosed16th", Form::Single, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AMoviePositionLeftWhenClosed16th{"AMoviePositionLeftWhenClosed16th", Form::Single, {{{Reader::Playback, "0"}, QX_NO, QX_NO, QX_NO}}};
inline const Key AlreadyInstalledOnce{"AlreadyInstalledOnce", Form::Boolean, {{QX_NO, QX_NO, QX_NO, QX_NO}}, &InstalledSection};

#undef QX_NO

// Every key above, for tests and tools that walk the table.
const std::array<const Key *, 41> &allKeys();

// The stored text, or the reader's default when the key is missing.
QString readText(const Key &key, Reader reader);
QString readText(const Key &key, const QString &defaultValue);

// Typed reads. A stored value that does not convert raises the run-time
// error (13 type mismatch, 6 overflow) naming the key and the stored value.
bool readBoolean(const Key &key, Reader reader);
std::int16_t readInt16(const Key &key, Reader reader);
float readSingle(const Key &key, Reader reader);

// The same conversions for a text read earlier from `key`.
bool toBoolean(const Key &key, const QString &stored);
std::int16_t toInt16(const Key &key, const QString &stored);
std::int32_t toInt32(const Key &key, const QString &stored);
float toSingle(const Key &key, const QString &stored);

// Uses a value that came from `key`'s stored text: a run-time error that
// the use raises (a negative timer interval, a colour out of range) names
// the key and the text, as a failed conversion does.
void useSetting(const Key &key, const QString &stored, const std::function<void()> &use);

// Writes in the key's stored form.
void writeText(const Key &key, const QString &value);
void writeBoolean(const Key &key, bool value);      // "True" / "False"
void writeInt(const Key &key, std::int32_t value);  // plain decimal
void writeSingle(const Key &key, float value);      // reads back exactly

} // namespace settings
