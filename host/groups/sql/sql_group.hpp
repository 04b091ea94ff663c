#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "groups/admitted_paths.hpp"
#include "groups/command_group.hpp"
#include "groups/sql/connection_pool.hpp"

namespace kesto::groups::sql {

// The page's SQL access to the program's database: the configuration's preloaded "sqlite:<file>" URLs, files in the
// app's data folder. No other database can be loaded, attached or written elsewhere, except the backup's copy beside
// a file the save dialog returned (`admitted`).
class SqlGroup : public CommandGroup {
 public:
  explicit SqlGroup(std::shared_ptr<const AdmittedPaths> admitted = std::make_shared<AdmittedPaths>());
  // Opens every preloaded database; the application is not built until they are open.
  void setup(const config::AppContext& context) override;
  // Closes every database once the statements already queued have run: the last connection of a file folds its
  // write-ahead log back into it and removes the log.
  void shut_down() override;
  // Closes and reopens every database once the statements already queued have run, and calls `renewed` (on a
  // connection's thread, or at once when no database is open) when the new connections hold their locks. Any code
  // of this process that opens and closes the database file itself (a file dialog's listing reads the first bytes
  // of each file it shows) silently drops every lock the process holds on it; the log then looks unused to other
  // processes, which may delete it or reset its index on their own close or open. Fresh connections take the locks
  // again. Returns at once: statements given meanwhile wait for the new connections, in order, and none is lost.
  void renew_file_locks(std::function<void()> renewed);

  static constexpr unsigned kConnectionsPerDatabase = 4;

 private:
  std::string load(const std::string& url);
  std::string allowed_urls() const;
  std::shared_ptr<ConnectionPool> database(const std::string& id);

  std::filesystem::path data_folder_;
  std::vector<std::string> preload_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<ConnectionPool>> databases_;
};

}  // namespace kesto::groups::sql
