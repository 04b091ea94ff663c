#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/app_context.hpp"
#include "groups/command_group.hpp"
#include "shell/command_router.hpp"

namespace kesto::shell {

class Application;

// The page's answer to a request to save before the window closes: {decision}.
inline constexpr const char* kCloseAnswerCommand = "answer_close_request";

// A start-up failure: the process reports it and ends with exit code 101.
struct StartupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Collects the command groups and the own-command handler, then builds the application.
class AppBuilder {
 public:
  AppBuilder& plugin(std::unique_ptr<groups::CommandGroup> group);
  AppBuilder& invoke_handler(OwnCommandHandler handler);
  std::vector<std::string> plugin_names() const;

  // Creates the window runtime, adds the built-in groups and sets every group up in registration order.
  std::unique_ptr<Application> build(config::AppContext context);

 private:
  std::vector<std::unique_ptr<groups::CommandGroup>> plugins_;
  OwnCommandHandler handler_;
};

}  // namespace kesto::shell
