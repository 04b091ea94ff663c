#include "shell/gtk/page_compiler_threads.hpp"

#include <glib.h>

namespace kesto::shell {
namespace {

constexpr const char* kFewestThreads = "JSC_minNumberOfWorklistThreads";
constexpr const char* kMostThreads = "JSC_maxNumberOfWorklistThreads";

}  // namespace

std::vector<std::pair<std::string, std::string>> page_compiler_thread_variables(const char* fewest, const char* most) {
  // Either one set by the user (or a test) is their choice: setting only the other could contradict it.
  if (fewest != nullptr || most != nullptr) return {};
  return {{kFewestThreads, "1"}, {kMostThreads, "1"}};
}

void use_one_page_compiler_thread() {
  // The engine keeps three compiler threads in the web process, and each holds on to what its compilations
  // allocated: about 4 MB at the main menu for two idle threads. The page compiles little after start-up, and one
  // thread still compiles off the page's own thread, so a key never waits for a compilation.
  for (const auto& [name, value] : page_compiler_thread_variables(g_getenv(kFewestThreads), g_getenv(kMostThreads)))
    g_setenv(name.c_str(), value.c_str(), FALSE);
}

}  // namespace kesto::shell
