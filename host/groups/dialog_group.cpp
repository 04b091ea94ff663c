#include "groups/dialog_group.hpp"

namespace kesto::groups {
namespace {

shell::SaveDialogOptions read_options(const Invocation& call) {
  shell::SaveDialogOptions options;
  const Json& raw = shell::required_arg(call, "options");
  if (!raw.is_object()) throw shell::invalid_args(call, "options", "expected an object");
  if (raw.contains("defaultPath") && raw["defaultPath"].is_string())
    options.default_path = raw["defaultPath"].get<std::string>();
  if (raw.contains("filters") && raw["filters"].is_array() && !raw["filters"].empty()) {
    const Json& filter = raw["filters"][0];
    if (filter.contains("name") && filter["name"].is_string()) options.filter_name = filter["name"];
    if (filter.contains("extensions") && filter["extensions"].is_array())
      for (const Json& ext : filter["extensions"])
        if (ext.is_string()) options.extensions.push_back(ext.get<std::string>());
  }
  return options;
}

}  // namespace

DialogGroup::DialogGroup(std::shared_ptr<AdmittedPaths> admitted, shell::SaveDialog ask_save_path)
    : CommandGroup("dialog") {
  // The call is answered when the user answers; no worker waits for the dialog meanwhile.
  add_async("save", [admitted = std::move(admitted), ask = std::move(ask_save_path)](const Invocation& call,
                                                                                     shell::Responder respond) {
    ask(read_options(call), [admitted, respond = std::move(respond)](std::optional<std::string> chosen) {
      if (chosen) admitted->admit(*chosen);
      respond(shell::Reply::success(chosen ? Json(*chosen) : Json(nullptr)));
    });
  });
}

}  // namespace kesto::groups
