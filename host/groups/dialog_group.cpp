#include "groups/dialog_group.hpp"

#include <gtk/gtk.h>

#include <future>

#include "shell/main_thread.hpp"

namespace kesto::groups {
namespace {

struct SaveOptions {
  std::string default_path;
  std::string filter_name;
  std::vector<std::string> extensions;
};

SaveOptions read_options(const Invocation& call) {
  SaveOptions options;
  const Json& raw = shell::required_arg(call, "options");
  if (!raw.is_object()) throw CommandError("invalid args `options` for command `save`: expected an object");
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

struct PendingSave {
  GtkFileChooserNative* dialog = nullptr;
  std::promise<std::optional<std::string>> chosen;
};

std::future<std::optional<std::string>> show_save_dialog(const SaveOptions& options) {
  auto pending = std::make_unique<PendingSave>();
  auto future = pending->chosen.get_future();
  GtkWindow* parent = nullptr;
  for (GList* w = gtk_window_list_toplevels(); w; w = w->next)
    if (gtk_window_is_active(GTK_WINDOW(w->data))) parent = GTK_WINDOW(w->data);
  pending->dialog = gtk_file_chooser_native_new("Save File", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(pending->dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (!options.default_path.empty()) {
    const std::filesystem::path path(options.default_path);
    if (path.has_parent_path()) gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  }
  if (!options.extensions.empty()) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, options.filter_name.c_str());
    for (const auto& ext : options.extensions) gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
  g_signal_connect(pending->dialog, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint response, gpointer data) {
                     std::unique_ptr<PendingSave> owned(static_cast<PendingSave*>(data));
                     std::optional<std::string> chosen;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
                         chosen = file;
                         g_free(file);
                       }
                     }
                     owned->chosen.set_value(std::move(chosen));
                     g_object_unref(dialog);
                   }),
                   pending.get());
  GtkNativeDialog* dialog = GTK_NATIVE_DIALOG(pending->dialog);
  pending.release();  // the response handler owns it now
  gtk_native_dialog_set_modal(dialog, TRUE);
  gtk_native_dialog_show(dialog);
  return future;
}

}  // namespace

DialogGroup::DialogGroup(std::shared_ptr<AdmittedPaths> admitted) : CommandGroup("dialog") {
  add("save", [admitted = std::move(admitted)](const Invocation& call) {
    const SaveOptions options = read_options(call);
    // The dialog lives on the main loop; this worker waits for the user's answer.
    auto answer = shell::invoke_on_main_thread([&] { return show_save_dialog(options); });
    const std::optional<std::string> chosen = answer.get();
    if (!chosen) return Json(nullptr);
    admitted->admit(*chosen);
    return Json(*chosen);
  });
}

}  // namespace kesto::groups
