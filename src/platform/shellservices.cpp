/*
 * Desktop services for a freedesktop system: opening an address with the default handler or a test
 * hook, finding the desktop folder, writing a launcher, opening folders and starting programs.
 * runHelper() runs short helper programs under a time limit for desktopFolder() and
 * createDesktopShortcut(). Launcher text is escaped twice: execArgument() quotes each command
 * argument, then entryValue() escapes the whole Exec value.
 */
#include "platform/shellservices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

HyperJumpHook &hyperJumpHook()
{
    static HyperJumpHook hook;
    return hook;
}

// A helper program that answers at once; one that hangs is given up.
constexpr int HelperTimeoutMs = 5000;

// Characters that make an Exec argument need quotes, and those that need a
// backslash inside the quotes (freedesktop desktop entry rules).
const QString ReservedInExec = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString EscapedInQuotes = QStringLiteral("\"`$\\");

QString execArgument(const QString &argument)
{
    QString text = argument;
    // A lone percent sign would otherwise read as a field code such as %f, so it is doubled first.
    text.replace(u'%', QStringLiteral("%%"));
    // An empty argument is quoted so it survives as "" instead of vanishing. For example, say "hi"
    // becomes "say \"hi\"", and a b becomes "a b".
    bool quote = text.isEmpty();
    for (const QChar c : text)
        quote = quote || ReservedInExec.contains(c);
    if (!quote)
        return text;
    QString quoted(u'"');
    for (const QChar c : text) {
        if (EscapedInQuotes.contains(c))
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

// A value of type string: backslashes and control characters escaped.
QString entryValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c; break;
        }
    }
    return out;
}

// Runs a helper program and gives its standard output; nothing when it is
// missing, fails or hangs.
std::optional<QByteArray> runHelper(const QString &program, const QStringList &arguments)
{
    // A program that is not on the search path gives nothing, and nothing is started.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return std::nullopt;
    QProcess process;
    // Standard input comes from the null device, so a helper that reads input ends at once instead
    // of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForFinished(HelperTimeoutMs)) {
        // A hung helper is killed and waited for again, up to the same limit; any output it made
        // is not used.
        process.kill();
        process.waitForFinished(HelperTimeoutMs);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

} // namespace

std::int32_t HyperJump(const QString &url)
{
    if (hyperJumpHook())
        return hyperJumpHook()(url);
    const QUrl target = QUrl::fromUserInput(url);
    // An address that QUrl cannot make valid gives 2 without asking the desktop; otherwise
    // openUrl's answer gives 42 or 31.
    if (!target.isValid())
        return 2;
    return QDesktopServices::openUrl(target) ? 42 : 31;
}

void setHyperJumpHook(HyperJumpHook hook)
{
    hyperJumpHook() = std::move(hook);
}

namespace shell {

QString desktopFolder()
{
    // trimmed() drops surrounding whitespace such as a final newline; an empty answer falls
    // through to the environment variable.
    if (const auto said = runHelper(QStringLiteral("xdg-user-dir"), {QStringLiteral("DESKTOP")})) {
        const QString folder = QString::fromLocal8Bit(*said).trimmed();
        if (!folder.isEmpty())
            return folder;
    }
    const QString fromEnvironment = qEnvironmentVariable("XDG_DESKTOP_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/Desktop");
}

QByteArray desktopEntryText(const DesktopShortcut &shortcut)
{
    QStringList command{execArgument(shortcut.program)};
    for (const QString &argument : shortcut.arguments)
        command << execArgument(argument);
    // The Exec line passes through both escapes. A program path a\b is quoted by execArgument as
    // "a\\b", and entryValue then doubles each backslash to "a\\\\b".
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=") + entryValue(shortcut.name),
        QStringLiteral("Exec=") + entryValue(command.join(u' ')),
    };
    if (!shortcut.icon.isEmpty())
        lines << QStringLiteral("Icon=") + entryValue(shortcut.icon);
    lines << QStringLiteral("Terminal=false");
    return (lines.join(u'\n') + u'\n').toUtf8();
}

std::optional<QString> createDesktopShortcut(const QString &folder, const DesktopShortcut &shortcut, QString *why)
{
    // The name is used unchanged as the file name, so a launcher of the same name in that folder
    // is replaced.
    const QString path = QDir(folder).filePath(shortcut.name + QStringLiteral(".desktop"));
    QSaveFile file(path);
    const QByteArray text = desktopEntryText(shortcut);
    // QSaveFile writes to a temporary file that only commit() moves into place, so a failed or
    // short write leaves any earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        if (why)
            *why = file.errorString();
        return std::nullopt;
    }
    // File managers start only launchers that are executable, and GNOME's
    // desktop only those marked trusted as well.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    // The result is ignored: without gio, or when it fails, the launcher's path is still returned.
    runHelper(QStringLiteral("gio"), {QStringLiteral("set"), path, QStringLiteral("metadata::trusted"), QStringLiteral("true")});
    return path;
}

bool openInFileManager(const QString &folder)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    // Returns without waiting, so true means only that xdg-open started.
    return QProcess::startDetached(opener, {folder});
}

bool startProgram(const QString &path)
{
    return QProcess::startDetached(path, {});
}

} // namespace shell
