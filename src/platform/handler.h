#pragma once

#include "platform/core/runtimeerror.h"

#include <new>

namespace rt {

// Called at the handler boundary with an error nothing handled: shows the
// run time's message box and ends the program with a non-zero status.
void reportFatal(const RuntimeError &error);

// The boundary of every event handler: an error that reaches it is shown and
// ends the program, so that no exception ever crosses the Qt event loop.
template<class F>
void handler(F &&body) noexcept
{
    if (ending())
        return;
    try {
        body();
    } catch (const RuntimeError &error) {
        reportFatal(error);
    } catch (const std::bad_alloc &) {
        reportFatal(RuntimeError(ErrOutOfMemory));
    } catch (const std::exception &e) {
        reportFatal(RuntimeError(ErrPathFileAccess, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace rt
