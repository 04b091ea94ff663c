#include "groups/packs/packs_group.hpp"

#include "config/app_config.hpp"
#include "groups/packs/host_database.hpp"
#include "groups/packs/seat_identity.hpp"
#include "shell/data_folder.hpp"

namespace kesto::groups::packs {

PacksGroup::PacksGroup(std::shared_ptr<const AdmittedPaths> admitted)
    : CommandGroup("packs"), admitted_(std::move(admitted)) {
  add("seat_info", [this](const Invocation&) {
    Database db(database_file(), Database::Mode::read_write);
    return seat_info_json(open_seat(db, data_folder_).info);
  });
}

void PacksGroup::setup(const config::AppContext& context) {
  data_folder_ = shell::app_data_folder_path(context.config.identifier);
}

std::filesystem::path PacksGroup::database_file() const { return data_folder_ / config::kDatabaseFileName; }

}  // namespace kesto::groups::packs
