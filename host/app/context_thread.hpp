#pragma once
#include <cstddef>
#include <functional>

#include "config/app_context.hpp"

namespace kesto::app {

inline constexpr std::size_t kContextThreadStack = std::size_t{8} * 1024 * 1024;
inline constexpr const char* kContextThreadName = "gen-app-context";

using ContextFactory = std::function<config::AppContext(config::EmbeddedAssets)>;

// The body of the context thread.
config::AppContext run_context_thread(config::EmbeddedAssets assets);

// Builds the context on a named thread with its own stack and joins it at once.
// Either failure ends the process with exit code 101.
config::AppContext build_context_on_thread(config::EmbeddedAssets assets, ContextFactory factory = run_context_thread,
                                           std::size_t stack_bytes = kContextThreadStack);

}  // namespace kesto::app
