/*
 * Shows the native save dialog, which asks before overwriting an existing file, and hands the
 * chosen path, or nothing, to a callback. ask_save_path posts show to the main loop. show builds
 * the dialog and gives it to show_modal with a SaveRequest, and on_response takes that request
 * back and calls the answer.
 */
#include "shell/save_dialog.hpp"

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "shell/gtk/active_window.hpp"
#include "shell/gtk/file_chooser.hpp"
#include "shell/gtk/glib_handle.hpp"
#include "shell/gtk/main_thread.hpp"

namespace kesto::shell {
namespace {

struct SaveRequest {
  ObjectRef<GtkFileChooserNative> dialog;
  SavePathAnswer answer;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // The dialog answers once; its record (and the last reference to it) goes with this call.
  std::unique_ptr<SaveRequest> open(static_cast<SaveRequest*>(data));
  // Stays empty on cancel or when the chooser returns no filename, so the answer then gets
  // nullopt.
  std::optional<std::string> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (TextHandle file{gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))}) chosen = file.get();
  }
  open->answer(std::move(chosen));
}

void show(const SaveDialogOptions& options, SavePathAnswer answer) {
  auto dialog = ObjectRef<GtkFileChooserNative>::adopt(
      gtk_file_chooser_native_new("Save File", active_window(), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel"));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  // A default path is split in two: "/home/a/exam.txt" sets the folder "/home/a" and the suggested
  // name "exam.txt"; a bare "exam.txt" sets only the name.
  if (!options.default_path.empty()) {
    const std::filesystem::path path(options.default_path);
    if (path.has_parent_path()) gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  }
  add_extension_filter(chooser, options.filter_name, options.extensions);
  show_modal(dialog.get(), &on_response, std::make_unique<SaveRequest>(SaveRequest{dialog, std::move(answer)}));
}

}  // namespace

void ask_save_path(SaveDialogOptions options, SavePathAnswer answer) {
  // Runs on the main loop, as the dialog's GTK calls must.
  post_to_main_thread([options = std::move(options), answer = std::move(answer)] { show(options, answer); });
}

}  // namespace kesto::shell
