/*
 * Registers a "window" command group whose only command, "title", returns the shell-supplied title
 * as JSON.
 */
#include "groups/window_group.hpp"

namespace kesto::groups {

WindowGroup::WindowGroup(std::function<std::string()> title) : CommandGroup("window") {
  add("title", [title = std::move(title)](const Invocation&) { return Json(title()); });
}

}  // namespace kesto::groups
