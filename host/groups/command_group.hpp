#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "config/app_context.hpp"
#include "shell/invocation.hpp"

namespace kesto::groups {

using shell::CommandError;
using shell::Invocation;

// A command answers a JSON value or throws; it runs on a worker thread of the shell's pool.
using Command = std::function<Json(const Invocation&)>;
// A command that hands its work to threads of its own (a database connection's worker) and answers from there.
// It is called on the thread that delivered the call, so it must not block; a throw answers at once.
using AsyncCommand = std::function<void(const Invocation&, shell::Responder)>;

struct CommandEntry {
  Command run;
  AsyncCommand run_async;
};

// A named group of commands the page calls as "plugin:<group>|<command>".
class CommandGroup {
 public:
  explicit CommandGroup(std::string name) : name_(std::move(name)) {}
  virtual ~CommandGroup() = default;
  CommandGroup(const CommandGroup&) = delete;
  CommandGroup& operator=(const CommandGroup&) = delete;

  const std::string& name() const { return name_; }

  // Called once, in registration order, while the application is built; throws to stop start-up.
  virtual void setup(const config::AppContext&) {}
  // Called once when the window's event loop has ended, before the process exits (which runs no destructors of
  // ours): lets go of files the group holds open so they are left complete.
  virtual void shut_down() {}

  const CommandEntry* find(std::string_view command) const {
    const auto it = commands_.find(command);
    return it == commands_.end() ? nullptr : &it->second;
  }

 protected:
  void add(std::string command, Command fn) { commands_.emplace(std::move(command), CommandEntry{std::move(fn), {}}); }
  void add_async(std::string command, AsyncCommand fn) {
    commands_.emplace(std::move(command), CommandEntry{{}, std::move(fn)});
  }

 private:
  std::string name_;
  std::map<std::string, CommandEntry, std::less<>> commands_;
};

}  // namespace kesto::groups
