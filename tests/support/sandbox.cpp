#include "support/sandbox.h"

#include "platform/core/runtimeerror.h"
#include "platform/cursorcounter.h"
#include "platform/forms.h"
#include "settings/settingsstore.h"
#include "support/messageboxrecorder.h"

#include <QDir>
#include <QFile>

namespace testkit {

namespace {
int g_sandboxes = 0;
} // namespace

namespace detail {
bool sandboxAlive()
{
    return g_sandboxes > 0;
}
} // namespace detail

void resetProgramState()
{
    rt::resetEndStateForTests();
    detail::restoreMessageBoxHook();
    forms::quitWhenNoneLoaded(true);
    resetCursorCountForTests();
    forgetOpenStoresForTests();
}

Sandbox::Sandbox()
    : Sandbox(nullptr)
{
}

Sandbox::Sandbox(ResetMore more)
    : m_more(more)
{
    ++g_sandboxes;
    if (m_root.isValid()) {
        QDir().mkpath(configHome());
        QDir().mkpath(dataHome());
        QDir().mkpath(runtimeDir());
        // Qt and the sound server accept only a runtime folder private to the user.
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        set("XDG_CONFIG_HOME", configHome());
        set("XDG_DATA_HOME", dataHome());
        set("XDG_RUNTIME_DIR", runtimeDir());
        // A test that plays under a host screen locker says so itself.
        set("XSCREENSAVER_WINDOW", std::nullopt);
    }
    resetState();
}

Sandbox::~Sandbox()
{
    --g_sandboxes;
    resetState();
    // Back in the reverse order, so a variable set twice ends as it began.
    for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
        if (it->value)
            qputenv(it->name.constData(), *it->value);
        else
            qunsetenv(it->name.constData());
    }
}

void Sandbox::resetState() const
{
    resetProgramState();
    if (m_more)
        m_more();
}

void Sandbox::set(const char *name, const std::optional<QString> &value)
{
    Saved saved{name, std::nullopt};
    if (qEnvironmentVariableIsSet(name))
        saved.value = qgetenv(name);
    m_saved.append(saved);
    if (value)
        qputenv(name, QFile::encodeName(*value));
    else
        qunsetenv(name);
}

} // namespace testkit
