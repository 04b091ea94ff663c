#include "app/run.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "app/command_groups.hpp"
#include "app/context_thread.hpp"
#include "config/build_settings.hpp"
#include "shell/bridge_timing.hpp"
#include "shell/data_folder.hpp"
#include "shell/data_folder_lock.hpp"
#include "shell/gtk/application.hpp"
#include "shell/gtk/fatal_message.hpp"
#include "shell/gtk/shared_memory_renderer.hpp"
#include "shell/gtk/single_instance.hpp"

namespace kesto::app {
namespace {

// Long enough for a restarting copy to end after starting its successor.
constexpr std::chrono::milliseconds kLockWait{3000};

[[noreturn]] void fail_to_start(const char* text) {
  std::fprintf(stderr, "error while running Kesto Typing Tool: %s\n", text);
  std::exit(101);
}

}  // namespace

void run() {
  // Environment first, while this is the only thread.
  shell::use_shared_memory_renderer_without_compositing();
  if (const auto open_bridge_timing = config::build_settings().bridge_timing)
    shell::install_bridge_timing(open_bridge_timing());
  shell::AppBuilder builder;
  register_command_groups(builder);
  config::EmbeddedAssets assets = config::embedded_assets();
  config::AppContext context = build_context_on_thread(std::move(assets));

  std::filesystem::path data_folder;
  try {
    data_folder = shell::app_data_folder_path(context.config.identifier);
  } catch (const std::exception& error) {
    fail_to_start(error.what());
  }
  // A second start on the same data folder brings the running window to the front instead of opening another.
  auto instance = shell::SingleInstance::claim(data_folder);
  if (!instance) std::exit(0);
  // Held until the process ends: nothing is written to the folder before it is taken.
  std::optional<shell::DataFolderLock> lock;
  try {
    lock.emplace(shell::DataFolderLock::take(data_folder, kLockWait));
  } catch (const shell::DataFolderLockError& error) {
    // Started from a desktop menu, stderr goes nowhere: the person who started it must see why nothing opens.
    std::fprintf(stderr, "error while running Kesto Typing Tool: %s\n", error.what());
    shell::show_fatal_message(error.what());
    std::exit(101);
  }

  std::unique_ptr<shell::Application> application;
  try {
    application = builder.build(std::move(context));
  } catch (const shell::StartupError& error) {
    fail_to_start(error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::exit(101);
  }
  instance->on_activate([&application] { application->present(); });
  instance->on_session_end([&application] { application->session_ending(); });
  application->run();
  std::exit(0);
}

void app_main() { run(); }

}  // namespace kesto::app
