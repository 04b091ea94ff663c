#include "groups/updater_group.hpp"

namespace kesto::groups {

struct UpdaterGroup::Pending {};

UpdaterGroup::UpdaterGroup(UpdaterOptions options) : CommandGroup("updater"), options_(std::move(options)) {}
UpdaterGroup::~UpdaterGroup() = default;

void UpdaterGroup::setup(const config::AppContext&) {}

}  // namespace kesto::groups
