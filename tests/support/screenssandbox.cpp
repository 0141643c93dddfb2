/*
 * Lets ScreensSandbox reset the screens module's shared state to a default-constructed one at
 * every state reset.
 */
#include "support/screenssandbox.h"

#include "screens/saverhost.h"

namespace testkit {

namespace {
void resetModuleState()
{
    videoscr::module() = videoscr::ModuleState{};
}
} // namespace

ScreensSandbox::ScreensSandbox()
    : Sandbox(&resetModuleState)
{
}

} // namespace testkit
