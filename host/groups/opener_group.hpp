#pragma once
#include "groups/command_group.hpp"
#include "shell/system_launcher.hpp"

namespace kesto::groups {

// Opens web, mail and phone addresses with the system's default handler (which the shell supplies),
// outside the program.
class OpenerGroup : public CommandGroup {
 public:
  explicit OpenerGroup(shell::UrlLauncher launch);
  void setup(const config::AppContext& context) override;

 private:
  std::shared_ptr<const config::MainWindowCapability> capability_;
};

// Runs in every page: hands qualifying link clicks to open_url.
extern const char* const kLinkInterceptionScript;

}  // namespace kesto::groups
