#include "groups/app_group.hpp"

namespace kesto::groups {

AppGroup::AppGroup() : CommandGroup("app") {
  add("version", [this](const Invocation&) { return Json(version_); });
  add("name", [this](const Invocation&) { return Json(name_); });
  add("identifier", [this](const Invocation&) { return Json(identifier_); });
}

void AppGroup::setup(const config::AppContext& context) {
  name_ = context.package.name;
  identifier_ = context.config.identifier;
  version_ = context.package.version.to_string();
}

}  // namespace kesto::groups
