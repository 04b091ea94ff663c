#pragma once

namespace kesto::app {

// Starts the program; never returns.
[[noreturn]] void run();
// The entry point: calls run and nothing else.
[[noreturn]] void app_main();

}  // namespace kesto::app
