#include "platform/handler.h"

#include "platform/messagebox.h"

namespace rt {

void reportFatal(const RuntimeError &error)
{
    if (ending())
        return;
    // Stop every other handler first: timers keep ticking while the box is up.
    beginEnding(FatalExitStatus);
    msgBox(error.message(), MsgBoxCritical);
    endProgram(FatalExitStatus);
}

} // namespace rt
