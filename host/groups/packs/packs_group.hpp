#pragma once
#include <filesystem>
#include <memory>

#include "groups/admitted_paths.hpp"
#include "groups/command_group.hpp"

namespace kesto::groups::packs {

// The seat's identity and the packs that carry set-up from the centre to its seats and results back. Every
// command works on a connection of its own to the program's database; packs are read and written only at paths
// a dialog returned (`admitted`).
class PacksGroup : public CommandGroup {
 public:
  explicit PacksGroup(std::shared_ptr<const AdmittedPaths> admitted);
  void setup(const config::AppContext& context) override;

 private:
  std::filesystem::path database_file() const;

  std::shared_ptr<const AdmittedPaths> admitted_;
  std::filesystem::path data_folder_;
};

}  // namespace kesto::groups::packs
