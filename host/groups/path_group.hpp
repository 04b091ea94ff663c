#pragma once
#include "groups/command_group.hpp"

namespace kesto::groups {

// Built-in: folder resolution and joining for the page.
class PathGroup : public CommandGroup {
 public:
  PathGroup();
  void setup(const config::AppContext& context) override;

  static constexpr int kAppConfigDirectory = 13;
  static constexpr int kAppDataDirectory = 14;

 private:
  std::string identifier_;
};

}  // namespace kesto::groups
