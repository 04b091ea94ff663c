#pragma once
#include "shell/invocation.hpp"

namespace kesto::app {

// The program's own commands (bare names). Runs synchronously; reports whether the name was one of ours.
bool dispatch_command(const shell::Invocation& call, const shell::Responder& respond);

}  // namespace kesto::app
