#pragma once
#include <memory>
#include <string>
#include <vector>

#include "groups/command_group.hpp"
#include "shell/invocation.hpp"
#include "shell/thread_pool.hpp"

namespace kesto::shell {

// The program's own commands: answers through the responder and reports whether the name was its own.
using OwnCommandHandler = std::function<bool(const Invocation&, const Responder&)>;

// Decides and carries every call from the page: grants, own commands, group commands.
class CommandRouter {
 public:
  CommandRouter(std::shared_ptr<const config::MainWindowCapability> capability, OwnCommandHandler own_commands,
                unsigned workers = 4);

  void add_group(std::unique_ptr<groups::CommandGroup> group);
  std::vector<std::string> group_names() const;
  void setup_groups(const config::AppContext& context);
  // Lets every group close what it holds, last registered first.
  void shut_down_groups();

  // Own commands answer before this returns; group commands answer later, from a worker thread.
  void route(Invocation call, Responder respond);

  // The group command a wire name names, or nothing.
  const groups::CommandEntry* find_group_command(const std::string& wire_name) const;

 private:
  std::shared_ptr<const config::MainWindowCapability> capability_;
  OwnCommandHandler own_commands_;
  std::vector<std::unique_ptr<groups::CommandGroup>> groups_;
  ThreadPool pool_;
};

std::string not_found_text(const std::string& command);
std::string refused_text(const std::string& command);

}  // namespace kesto::shell
