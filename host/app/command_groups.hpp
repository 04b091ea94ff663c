#pragma once
#include "shell/gtk/app_builder.hpp"

namespace kesto::app {

// Registers the six command groups in their fixed order and installs the own-command handler.
void register_command_groups(shell::AppBuilder& builder);

}  // namespace kesto::app
