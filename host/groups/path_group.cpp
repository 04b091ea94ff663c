#include "groups/path_group.hpp"

#include "shell/data_folder.hpp"

namespace kesto::groups {

PathGroup::PathGroup() : CommandGroup("path") {
  add("resolve_directory", [this](const Invocation& call) {
    const Json& directory = shell::required_arg(call, "directory");
    if (!directory.is_number_integer()) throw shell::invalid_args(call, "directory", "expected an integer");
    const int kind = directory.get<int>();
    if (kind != kAppConfigDirectory && kind != kAppDataDirectory)
      throw CommandError("unsupported directory kind " + std::to_string(kind));
    std::filesystem::path folder = shell::app_data_folder_path(identifier_);
    if (call.args.contains("path") && call.args["path"].is_string()) folder /= call.args["path"].get<std::string>();
    return Json(folder.string());
  });
  add("join", [](const Invocation& call) {
    const Json& paths = shell::required_arg(call, "paths");
    if (!paths.is_array()) throw shell::invalid_args(call, "paths", "expected an array");
    std::filesystem::path joined;
    for (const Json& part : paths) {
      if (!part.is_string()) throw shell::invalid_args(call, "paths", "expected strings");
      joined /= part.get<std::string>();
    }
    return Json(joined.string());
  });
}

void PathGroup::setup(const config::AppContext& context) { identifier_ = context.config.identifier; }

}  // namespace kesto::groups
