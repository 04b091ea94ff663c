#include "shell/command_router.hpp"

#include <exception>

#include "shell/bridge_timing.hpp"

namespace kesto::shell {
namespace {

constexpr std::string_view kPluginPrefix = "plugin:";

struct WireName {
  std::string group;
  std::string command;
};

std::optional<WireName> split_wire_name(const std::string& name) {
  if (!name.starts_with(kPluginPrefix)) return std::nullopt;
  const auto bar = name.find('|', kPluginPrefix.size());
  if (bar == std::string::npos) return WireName{name.substr(kPluginPrefix.size()), ""};
  return WireName{name.substr(kPluginPrefix.size(), bar - kPluginPrefix.size()), name.substr(bar + 1)};
}

}  // namespace

std::string not_found_text(const std::string& command) { return "command " + command + " not found"; }

CommandRouter::CommandRouter(std::shared_ptr<const config::MainWindowCapability> capability,
                             OwnCommandHandler own_commands, unsigned workers)
    : capability_(std::move(capability)), own_commands_(std::move(own_commands)), pool_(workers) {}

void CommandRouter::add_group(std::unique_ptr<groups::CommandGroup> group) { groups_.push_back(std::move(group)); }

std::vector<std::string> CommandRouter::group_names() const {
  std::vector<std::string> names;
  for (const auto& group : groups_) names.push_back(group->name());
  return names;
}

void CommandRouter::setup_groups(const config::AppContext& context) {
  for (const auto& group : groups_) group->setup(context);
}

void CommandRouter::shut_down_groups() {
  for (std::size_t i = groups_.size(); i-- > 0;) groups_[i]->shut_down();
}

std::string refused_text(const std::string& command) { return "Command " + command + " not allowed by ACL"; }

void CommandRouter::route(Invocation call, Responder respond) {
  // Content from anywhere but the program's own page may call nothing, not even the own commands.
  if (call.content != config::ContentKind::local) {
    respond(Reply::failure(refused_text(call.command)));
    return;
  }
  if (!call.command.starts_with(kPluginPrefix)) {
    bool handled = false;
    try {
      handled = own_commands_ && own_commands_(call, respond);
    } catch (const std::exception& error) {
      respond(Reply::failure(error.what()));
      return;
    }
    if (!handled) respond(Reply::failure(not_found_text(call.command)));
    return;
  }
  if (!capability_->allows(call.command, call.window_label, call.content)) {
    respond(Reply::failure(refused_text(call.command)));
    return;
  }
  const groups::CommandEntry* entry = find_group_command(call.command);
  if (!entry) {
    respond(Reply::failure(not_found_text(call.command)));
    return;
  }
  if (entry->run_async) {
    try {
      entry->run_async(call, respond);
    } catch (const std::exception& error) {
      respond(Reply::failure(error.what()));
    }
    return;
  }
  pool_.submit([entry, call = std::move(call), respond = std::move(respond)] {
    Reply reply;
    try {
      const TimedJob timed;
      reply = Reply::success(entry->run(call));
    } catch (const std::exception& error) {
      reply = Reply::failure(error.what());
    }
    respond(std::move(reply));
  });
}

const groups::CommandEntry* CommandRouter::find_group_command(const std::string& wire_name) const {
  const auto wire = split_wire_name(wire_name);
  if (!wire) return nullptr;
  for (const auto& group : groups_)
    if (group->name() == wire->group) return group->find(wire->command);
  return nullptr;
}

}  // namespace kesto::shell
