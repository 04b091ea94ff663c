#pragma once
#include "groups/command_group.hpp"

namespace kesto::groups {

// Built-in: the program's name, identifier and version from the package record.
class AppGroup : public CommandGroup {
 public:
  AppGroup();
  void setup(const config::AppContext& context) override;

 private:
  std::string name_, identifier_, version_;
};

}  // namespace kesto::groups
