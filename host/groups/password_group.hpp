#pragma once
#include "groups/command_group.hpp"

namespace kesto::groups {

// Slow salted password hashing, off the page's thread and spread over the machine's cores:
//   hash   {secrets: [text]}                 -> [stored text]
//   verify {checks: [{secret, stored}]}      -> [{ok, current}]
// A call holds at most kMaxPasswordBatch entries; the page splits longer work and reports progress between calls.
class PasswordGroup : public CommandGroup {
 public:
  static constexpr std::size_t kMaxPasswordBatch = 1000;
  PasswordGroup();
};

}  // namespace kesto::groups
