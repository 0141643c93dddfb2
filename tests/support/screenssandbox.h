#pragma once

#include "support/sandbox.h"

namespace testkit {

// A sandbox that also starts the state the playback screens share afresh
// (the module's platform, password value, preview window and twips).
class ScreensSandbox : public Sandbox
{
public:
    ScreensSandbox();
};

} // namespace testkit
