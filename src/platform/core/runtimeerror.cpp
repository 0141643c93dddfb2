/*
 * Maps run-time error numbers to their texts and carries one error as a RuntimeError: number,
 * detail and, through withSetting, the failing setting's key and value, all joined by message().
 * The ignoreErrors helpers swallow RuntimeError and std::exception. The end state lives in two
 * file-wide globals shared by beginEnding, endProgram and the readers: the first nonzero status
 * sticks, and endProgram also makes Qt's event loops return it.
 */
#include "platform/core/runtimeerror.h"

#include <QCoreApplication>

namespace rt {

namespace {
bool g_ending = false;
int g_endStatus = 0;
} // namespace

QString errorText(int number)
{
    // Numbers without a case here, named or not, get the generic application-defined text.
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow: return QStringLiteral("Overflow");
    case ErrOutOfMemory: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case ErrTypeMismatch: return QStringLiteral("Type mismatch");
    case 52: return QStringLiteral("Bad file name or number");
    case ErrFileNotFound: return QStringLiteral("File not found");
    case 57: return QStringLiteral("Device I/O error");
    case 61: return QStringLiteral("Disk full");
    case ErrDeviceUnavailable: return QStringLiteral("Device unavailable");
    case ErrPermissionDenied: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case ErrPathFileAccess: return QStringLiteral("Path/File access error");
    case ErrPathNotFound: return QStringLiteral("Path not found");
    case ErrInvalidPropertyValue: return QStringLiteral("Invalid property value");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

RuntimeError::RuntimeError(int number, QString detail)
    : m_number(number)
    , m_detail(std::move(detail))
{
}

RuntimeError RuntimeError::withSetting(const QString &key, const QString &value) const
{
    // The copy keeps the number and detail; only the setting's key and value are added.
    RuntimeError copy = *this;
    copy.m_key = key;
    copy.m_value = value;
    return copy;
}

QString RuntimeError::message() const
{
    // For ErrTypeMismatch this gives "Run-time error '13':" then a blank line and "Type mismatch".
    QString text = QStringLiteral("Run-time error '%1':\n\n%2").arg(m_number).arg(errorText(m_number));
    // m_key is set only by withSetting, which always sets m_value with it, so value_or only guards
    // the type.
    if (m_key) {
        text += QStringLiteral("\n\nThe setting \"%1\" holds \"%2\", which cannot be used here.")
                    .arg(*m_key, m_value.value_or(QString()));
    }
    if (!m_detail.isEmpty())
        text += QStringLiteral("\n\n") + m_detail;
    return text;
}

const char *RuntimeError::what() const noexcept
{
    // m_what is rebuilt on each call; the returned pointer stays valid until the next what() call
    // or the error's destruction.
    m_what = message().toLocal8Bit();
    return m_what.constData();
}

bool ignoreErrors(const std::function<void()> &step)
{
    // Exceptions not derived from std::exception are not caught and leave the caller.
    try {
        step();
        return true;
    } catch (const RuntimeError &) {
    } catch (const std::exception &) {
    }
    return false;
}

void ignoreErrorsStepByStep(std::initializer_list<std::function<void()>> steps)
{
    // The result of each step is dropped, so a failing step never stops the ones after it.
    for (const auto &step : steps)
        ignoreErrors(step);
}

void beginEnding(int status)
{
    g_ending = true;
    // Only the first nonzero status is kept: beginEnding(1) followed by endProgram(0) exits with
    // 1.
    if (g_endStatus == 0)
        g_endStatus = status;
}

bool ending()
{
    return g_ending;
}

int endStatus()
{
    return g_endStatus;
}

void endProgram(int status)
{
    g_ending = true;
    if (g_endStatus == 0)
        g_endStatus = status;
    // Leaves every running event loop, modal ones included.
    QCoreApplication::exit(g_endStatus);
}

void resetEndStateForTests()
{
    g_ending = false;
    g_endStatus = 0;
}

} // namespace rt
