#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "groups/admitted_paths.hpp"
#include "groups/command_group.hpp"

namespace kesto::groups::packs {

struct PackUpgrade;
class Database;

// The seat's identity and the packs that carry set-up from the centre to its seats and results back. Every
// command works on a connection of its own to the program's database; packs are read and written only at paths
// a dialog returned, or in the centre folder (`admitted`).
//
// A pack from an older version of the program is brought up to date before it is merged: the import answers
// {upgrade, from_version}, the page runs its migrations on the checked copy through pack_upgrade_execute and
// pack_upgrade_select (statements under the same rules as the page's own), then imports again with `upgraded`.
class PacksGroup : public CommandGroup {
 public:
  explicit PacksGroup(std::shared_ptr<const AdmittedPaths> admitted);
  ~PacksGroup() override;
  void setup(const config::AppContext& context) override;

 private:
  std::filesystem::path database_file() const;
  Database program_database() const;
  std::filesystem::path work_folder() const;
  std::filesystem::path admitted_path(const Invocation& call) const;
  Json export_pack(const Invocation& call, int kind);
  Json import_pack(const Invocation& call, int kind);
  std::shared_ptr<PackUpgrade> upgrade(const Invocation& call);

  std::shared_ptr<const AdmittedPaths> admitted_;
  std::filesystem::path data_folder_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<PackUpgrade>> upgrades_;
};

}  // namespace kesto::groups::packs
