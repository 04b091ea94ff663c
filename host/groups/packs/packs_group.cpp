/*
 * Exposes the pack commands to the page: reading the seat's identity, exporting centre or results
 * packs to an admitted path, and importing them. An import copies the pack into the work folder
 * and checks it. When the copy's schema matches, it is merged at once. When it is older, the copy
 * is parked in upgrades_ under a random token with its own authorized connection, the page runs
 * statements on it, and a second import with `upgraded` removes the entry and merges the copy.
 * mutex_ guards the token map, and each upgrade's own mutex keeps its connection to one statement
 * at a time.
 */
#include "groups/packs/packs_group.hpp"

#include <array>
#include <random>

#include "config/app_config.hpp"
#include "groups/packs/host_database.hpp"
#include "groups/packs/pack_check.hpp"
#include "groups/packs/pack_file.hpp"
#include "groups/packs/pack_merge.hpp"
#include "groups/packs/seat_identity.hpp"
#include "groups/sql/journal_modes.hpp"
#include "groups/sql/page_authorizer.hpp"
#include "groups/sql/statement.hpp"
#include "shell/data_folder.hpp"

namespace kesto::groups::packs {

// One parked upgrade: the checked copy, its check result and the connection the page's statements
// run on. It is held by shared_ptr, so a command that already fetched it keeps it alive after its
// token is erased.
struct PackUpgrade {
  PackUpgrade(PackCopy c, CheckedPack p) : copy(std::move(c)), pack(std::move(p)) {}
  PackCopy copy;
  CheckedPack pack;
  std::mutex mutex;
  std::unique_ptr<Database> connection;  // the page's statements, under the page's rules
};

namespace {

// 0 selects centre and any other value results; the registrations below pass only 0 and 1.
PackKind kind_of(int kind) { return kind == 0 ? PackKind::centre : PackKind::results; }

// Each of the 16 bytes keeps the low 8 bits of a random_device draw, giving 32 hex characters. The
// token is the page's only handle on a parked upgrade.
std::string new_token() {
  std::random_device device;
  std::array<std::uint8_t, 16> bytes{};
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
  return to_hex(bytes);
}

// Absent args or an absent `values` give an empty array, so statements without parameters need no
// `values`; a present value that is not an array is rejected.
Json values_arg(const Invocation& call) {
  if (!call.args.is_object() || !call.args.contains("values")) return Json::array();
  const Json& values = call.args["values"];
  if (!values.is_array()) throw shell::invalid_args(call, "values", "expected a sequence");
  return values;
}

}  // namespace

PacksGroup::PacksGroup(std::shared_ptr<const AdmittedPaths> admitted)
    : CommandGroup("packs"), admitted_(std::move(admitted)) {
  add("seat_info", [this](const Invocation&) {
    Database db = program_database();
    return seat_info_json(open_seat(db, data_folder_).info);
  });
  add("export_centre_pack", [this](const Invocation& call) { return export_pack(call, 0); });
  add("export_results_pack", [this](const Invocation& call) { return export_pack(call, 1); });
  add("import_centre_pack", [this](const Invocation& call) { return import_pack(call, 0); });
  add("import_results_pack", [this](const Invocation& call) { return import_pack(call, 1); });
  // Wraps a statement runner as a command. The token is resolved before the query argument is
  // read, and the run happens under the upgrade's own mutex, so two statements never share the
  // connection at once.
  auto statement = [this](Json (*run)(sqlite3*, const std::string&, const Json&)) {
    return [this, run](const Invocation& call) {
      const auto held = upgrade(call);
      const std::string query = shell::string_arg(call, "query");
      std::lock_guard lock(held->mutex);
      return run(held->connection->handle(), query, values_arg(call));
    };
  };
  add("pack_upgrade_execute", statement(&sql::run_execute));
  add("pack_upgrade_select", statement(&sql::run_select));
  add("close_pack_upgrade", [this](const Invocation& call) {
    std::lock_guard lock(mutex_);
    upgrades_.erase(shell::string_arg(call, "upgrade"));
    return Json(nullptr);
  });
}

PacksGroup::~PacksGroup() = default;

void PacksGroup::setup(const config::AppContext& context) {
  data_folder_ = shell::app_data_folder_path(context.config.identifier);
  // Copies left by a run that ended mid-import.
  std::error_code ignored;
  // Errors are ignored, so a missing folder does not stop setup.
  std::filesystem::remove_all(work_folder(), ignored);
}

std::filesystem::path PacksGroup::database_file() const { return data_folder_ / config::kDatabaseFileName; }

Database PacksGroup::program_database() const {
  Database db(database_file(), Database::Mode::read_write);
  // A merge writes the candidates' results: on disk before it is reported, as the page's own writes are.
  sql::sync_every_commit(db.handle());
  // A merge of many packs is a large transaction: the log shrinks back afterwards, as with the page's connections.
  sql::limit_log_size(db.handle());
  return db;
}

std::filesystem::path PacksGroup::work_folder() const { return data_folder_ / "pack-work"; }

// Only paths in the admitted set may be read or written, and the check is on the exact string
// passed.
std::filesystem::path PacksGroup::admitted_path(const Invocation& call) const {
  const std::string path = shell::string_arg(call, "path");
  if (!admitted_->contains(path)) throw CommandError("forbidden path: " + path);
  return path;
}

Json PacksGroup::export_pack(const Invocation& call, int kind) {
  const std::filesystem::path target = admitted_path(call);
  if (target.extension() != kPackExtension) throw CommandError("A pack's file name must end in .kestopack");
  Database db = program_database();
  const Seat seat = open_seat(db, data_folder_);
  Json answer = written_pack_json(write_pack(db, seat, kind_of(kind), target));
  answer["path"] = target.string();
  return answer;
}

Json PacksGroup::import_pack(const Invocation& call, int kind) {
  const std::filesystem::path source = admitted_path(call);
  Database db = program_database();
  // The second call of an upgrade merges the copy the page brought up to date.
  if (call.args.is_object() && call.args.contains("upgraded")) {
    const auto held = upgrade(call);
    {
      std::lock_guard lock(mutex_);
      upgrades_.erase(call.args["upgraded"].get<std::string>());
    }
    std::lock_guard lock(held->mutex);
    held->connection.reset();
    if (held->pack.kind != kind_of(kind)) throw CommandError("This upgrade belongs to another kind of pack.");
    // The copy must now report this database's version. If the page's migrations did not raise it
    // that far, nothing is merged.
    if (schema_version(db) != [&] {
          Database copy(held->copy.path(), Database::Mode::read_only);
          return schema_version(copy);
        }())
      throw CommandError("The pack could not be brought up to this version of the program.");
    Json answer = merge_summary_json(held->pack, merge_pack(db, held->copy.path(), held->pack));
    answer["path"] = source.string();
    return answer;
  }
  // The pack is checked and merged as a copy in the work folder, whose leftovers setup clears.
  PackCopy copy(source, work_folder());
  CheckedPack pack = check_pack(copy.path(), kind_of(kind), db);
  const std::int64_t here = schema_version(db);
  // With this database at version 7, a pack at 8 is refused, a pack at 6 is parked for upgrade and
  // a pack at 7 is merged straight away.
  if (pack.schema_version > here)
    throw CommandError("This pack was made by a newer version of the program; update this program to import it.");
  if (pack.schema_version < here) {
    // The copy moves into the upgrade, so its file outlives this call. The page authorizer makes
    // the page's statements obey the same rules as on its own database.
    auto held = std::make_shared<PackUpgrade>(std::move(copy), pack);
    held->connection = std::make_unique<Database>(held->copy.path(), Database::Mode::read_write);
    sql::install_page_authorizer(held->connection->handle());
    const std::string token = new_token();
    {
      std::lock_guard lock(mutex_);
      upgrades_[token] = held;
    }
    Json answer = Json::object();
    answer["upgrade"] = token;
    answer["from_version"] = pack.schema_version;
    answer["path"] = source.string();
    return answer;
  }
  Json answer = merge_summary_json(pack, merge_pack(db, copy.path(), pack));
  answer["path"] = source.string();
  return answer;
}

// The second import names its token under `upgraded`, and the statement commands use `upgrade`.
std::shared_ptr<PackUpgrade> PacksGroup::upgrade(const Invocation& call) {
  const std::string token = call.args.is_object() && call.args.contains("upgraded")
                                ? shell::string_arg(call, "upgraded")
                                : shell::string_arg(call, "upgrade");
  std::lock_guard lock(mutex_);
  const auto it = upgrades_.find(token);
  if (it == upgrades_.end()) throw CommandError("No pack is waiting for this upgrade.");
  return it->second;
}

}  // namespace kesto::groups::packs
