#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>

namespace rt {

// Error numbers of the run time that handlers test for.
enum ErrorNumber : int {
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrDeviceUnavailable = 68,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrInvalidPropertyValue = 380,
};

// The run time's own text for an error number ("Type mismatch").
QString errorText(int number);

// A run-time error: its number, the run time's text and, when it came from
// converting a stored setting, the key and the value that failed.
class RuntimeError : public std::exception
{
public:
    explicit RuntimeError(int number, QString detail = {});

    int number() const { return m_number; }
    QString text() const { return errorText(m_number); }
    QString detail() const { return m_detail; }

    // Names the setting whose stored value failed to convert.
    RuntimeError withSetting(const QString &key, const QString &value) const;

    // The full message a user sees at the handler boundary.
    QString message() const;
    const char *what() const noexcept override;

private:
    int m_number;
    QString m_detail;
    std::optional<QString> m_key;
    std::optional<QString> m_value;
    mutable QByteArray m_what;
};

// Runs one step with its errors ignored: a failing step is skipped and the
// caller goes on with the next. Returns whether the step completed.
bool ignoreErrors(const std::function<void()> &step);

// Runs each step in order, ignoring the errors of each.
void ignoreErrorsStepByStep(std::initializer_list<std::function<void()>> steps);

// The exit status of a program ended by an unhandled run-time error.
inline constexpr int FatalExitStatus = 1;

// Marks the program as ending with `status` without leaving the event loop
// yet, so that no other handler runs while a last box is up.
void beginEnding(int status);

// True once the program has been told to end; later events are dropped.
bool ending();
// The status the program ends with (0 until something ends it).
int endStatus();

// Ends the program: every event loop returns `status`, and no further event
// handler runs. Used for the run time's "End" and for fatal errors.
void endProgram(int status = 0);

// Resets the end state; for tests that end the program more than once.
void resetEndStateForTests();

} // namespace rt
