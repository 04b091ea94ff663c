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
  return {{kFewestThreads, "2"}, {kMostThreads, "2"}};
}

void use_two_page_compiler_threads() {
  // The engine keeps three compiler threads in the web process, and each holds on to what its compilations
  // allocated: one fewer is about 1.5 MB less at the main menu. One thread alone saved about as much but made the first
  // run's start-up slower; two still compile off the page's own thread, so a key never waits for a compilation.
  for (const auto& [name, value] : page_compiler_thread_variables(g_getenv(kFewestThreads), g_getenv(kMostThreads)))
    g_setenv(name.c_str(), value.c_str(), FALSE);
}

}  // namespace kesto::shell
