#include "groups/dialog_group.hpp"

namespace kesto::groups {
namespace {

const Json& options_arg(const Invocation& call) {
  const Json& raw = shell::required_arg(call, "options");
  if (!raw.is_object()) throw shell::invalid_args(call, "options", "expected an object");
  return raw;
}

std::string text_option(const Json& options, const char* key) {
  return options.contains(key) && options[key].is_string() ? options[key].get<std::string>() : std::string();
}

bool flag_option(const Json& options, const char* key) {
  return options.contains(key) && options[key].is_boolean() && options[key].get<bool>();
}

// The first filter of `filters`: its name and extensions.
void read_filter(const Json& options, std::string& name, std::vector<std::string>& extensions) {
  if (!options.contains("filters") || !options["filters"].is_array() || options["filters"].empty()) return;
  const Json& filter = options["filters"][0];
  if (filter.contains("name") && filter["name"].is_string()) name = filter["name"];
  if (filter.contains("extensions") && filter["extensions"].is_array())
    for (const Json& ext : filter["extensions"])
      if (ext.is_string()) extensions.push_back(ext.get<std::string>());
}

shell::SaveDialogOptions read_save_options(const Invocation& call) {
  const Json& raw = options_arg(call);
  shell::SaveDialogOptions options;
  options.default_path = text_option(raw, "defaultPath");
  read_filter(raw, options.filter_name, options.extensions);
  return options;
}

shell::OpenDialogOptions read_open_options(const Invocation& call) {
  const Json& raw = options_arg(call);
  shell::OpenDialogOptions options;
  options.title = text_option(raw, "title");
  options.default_path = text_option(raw, "defaultPath");
  options.folder = flag_option(raw, "directory");
  options.multiple = flag_option(raw, "multiple");
  read_filter(raw, options.filter_name, options.extensions);
  return options;
}

}  // namespace

DialogGroup::DialogGroup(std::shared_ptr<AdmittedPaths> admitted, shell::SaveDialog ask_save_path,
                         shell::OpenDialog ask_open_paths, AfterDialog after_dialog)
    : CommandGroup("dialog") {
  // Answers the page once the work after the dialog is done.
  auto after = [after_dialog = std::move(after_dialog)](std::function<void()> answer) {
    if (after_dialog)
      after_dialog(std::move(answer));
    else
      answer();
  };
  // The calls are answered when the user answers; no worker waits for a dialog meanwhile.
  add_async("save", [admitted, after, ask = std::move(ask_save_path)](const Invocation& call,
                                                                      shell::Responder respond) {
    ask(read_save_options(call), [admitted, after, respond = std::move(respond)](std::optional<std::string> chosen) {
      if (chosen) admitted->admit(*chosen);
      after([respond, answer = chosen ? Json(*chosen) : Json(nullptr)] { respond(shell::Reply::success(answer)); });
    });
  });
  if (!ask_open_paths) return;
  // Answers null when cancelled; otherwise the path, or a list of paths when several may be chosen.
  add_async("open", [admitted = std::move(admitted), after, ask = std::move(ask_open_paths)](const Invocation& call,
                                                                                             shell::Responder respond) {
    auto options = read_open_options(call);
    const bool folder = options.folder;
    const bool multiple = options.multiple && !folder;
    ask(std::move(options),
        [admitted, after, folder, multiple, respond = std::move(respond)](std::vector<std::string> paths) {
          for (const auto& path : paths) folder ? admitted->admit_folder(path) : admitted->admit(path);
          Json answer = paths.empty() ? Json(nullptr) : multiple ? Json(paths) : Json(paths.front());
          after([respond, answer = std::move(answer)] { respond(shell::Reply::success(answer)); });
        });
  });
}

}  // namespace kesto::groups
