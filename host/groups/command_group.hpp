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

// A command answers a JSON value or throws; it runs on a worker thread.
using Command = std::function<Json(const Invocation&)>;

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

  const Command* find(std::string_view command) const {
    const auto it = commands_.find(command);
    return it == commands_.end() ? nullptr : &it->second;
  }

 protected:
  void add(std::string command, Command fn) { commands_.emplace(std::move(command), std::move(fn)); }

 private:
  std::string name_;
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace kesto::groups
