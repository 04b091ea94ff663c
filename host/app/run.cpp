#include "app/run.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/command_groups.hpp"
#include "app/context_thread.hpp"
#include "shell/application.hpp"

namespace kesto::app {

void run() {
  shell::AppBuilder builder;
  register_command_groups(builder);
  config::EmbeddedAssets assets = config::embedded_assets();
  config::AppContext context = build_context_on_thread(std::move(assets));

  std::unique_ptr<shell::Application> application;
  try {
    application = builder.build(std::move(context));
  } catch (const shell::StartupError& error) {
    std::fprintf(stderr, "error while running Kesto Typing Tool: %s\n", error.what());
    std::exit(101);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::exit(101);
  }
  application->run();
  std::exit(0);
}

void app_main() { run(); }

}  // namespace kesto::app
