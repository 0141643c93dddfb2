#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// A test's own folders and a fresh start of the program's global state.
namespace testkit {

// Puts the program's global state back as a fresh start has it: the end
// state, the message box hook (a recorder's stays), forms ending the program
// when none is loaded, the cursor count and the settings stores kept open.
void resetProgramState();

// Gives the test temporary XDG folders (configuration, data, a private
// runtime folder), hides a host screen locker's window from the program, and
// resets the program's global state; the destructor puts the environment
// back and resets the state again. While a sandbox lives, a message box that
// no MessageBoxRecorder takes fails the test instead of waiting for a click.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    bool isValid() const { return m_root.isValid(); }
    // The folder that holds everything below; a test may add its own files here.
    QString path() const { return m_root.path(); }
    QString filePath(const QString &relative) const { return m_root.filePath(relative); }
    QString configHome() const { return filePath(QStringLiteral("config")); }
    QString dataHome() const { return filePath(QStringLiteral("data")); }
    QString runtimeDir() const { return filePath(QStringLiteral("runtime")); }

    // The program's global state as a fresh start has it, now.
    void resetState() const;

protected:
    using ResetMore = void (*)();
    // `more` resets the state of a layer this library does not link.
    explicit Sandbox(ResetMore more);

private:
    struct Saved
    {
        QByteArray name;
        std::optional<QByteArray> value;
    };
    void set(const char *name, const std::optional<QString> &value);

    QTemporaryDir m_root;
    ResetMore m_more = nullptr;
    QList<Saved> m_saved;
};

} // namespace testkit
