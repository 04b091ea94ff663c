#include "app/dispatch_command.hpp"

namespace kesto::app {

bool dispatch_command(const shell::Invocation&, const shell::Responder&) {
  // No own commands yet: every bare name is declined and the shell answers "not found".
  return false;
}

}  // namespace kesto::app
