/*
 * Shows the native file chooser for picking files or a folder to open, and hands the chosen paths
 * to a callback. ask_open_paths may be called from any thread: it posts show to the main loop,
 * which builds and sets up the dialog and gives it to show_modal together with an OpenRequest.
 * on_response takes that request back, gathers the chosen filenames when the user accepts and
 * passes them to the answer; on cancel the list is empty.
 */
#include "shell/open_dialog.hpp"

#include <gtk/gtk.h>

#include <memory>

#include "shell/gtk/active_window.hpp"
#include "shell/gtk/file_chooser.hpp"
#include "shell/gtk/glib_handle.hpp"
#include "shell/gtk/main_thread.hpp"

namespace kesto::shell {
namespace {

struct OpenRequest {
  // Holds a reference to the dialog so it stays alive until its response arrives.
  ObjectRef<GtkFileChooserNative> dialog;
  OpenPathsAnswer answer;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // The dialog answers once; its record (and the last reference to it) goes with this call.
  std::unique_ptr<OpenRequest> open(static_cast<OpenRequest*>(data));
  std::vector<std::string> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* item = files; item; item = item->next) {
      // The handle owns each name and frees it; the list cells themselves are freed after the
      // loop.
      TextHandle name{static_cast<gchar*>(item->data)};
      if (name) chosen.emplace_back(name.get());
    }
    g_slist_free(files);
  }
  open->answer(std::move(chosen));
}

void show(const OpenDialogOptions& options, OpenPathsAnswer answer) {
  // With no title given, the title follows the mode: "Select Folder" or "Open File".
  const char* title = options.title.empty() ? (options.folder ? "Select Folder" : "Open File") : options.title.c_str();
  const auto action = options.folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  auto dialog = ObjectRef<GtkFileChooserNative>::adopt(
      gtk_file_chooser_native_new(title, active_window(), action, options.folder ? "_Select" : "_Open", "_Cancel"));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
  // Multiple selection applies only to files; with folder set it stays off even when multiple is
  // asked for.
  gtk_file_chooser_set_select_multiple(chooser, options.multiple && !options.folder ? TRUE : FALSE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  // Without a folder to start in the dialog would show its recent files, where a typed path finds nothing.
  gtk_file_chooser_set_current_folder(chooser,
                                      options.default_path.empty() ? g_get_home_dir() : options.default_path.c_str());
  if (!options.folder) add_extension_filter(chooser, options.filter_name, options.extensions);
  show_modal(dialog.get(), &on_response, std::make_unique<OpenRequest>(OpenRequest{dialog, std::move(answer)}));
}

}  // namespace

void ask_open_paths(OpenDialogOptions options, OpenPathsAnswer answer) {
  // The options and the answer are moved into the posted task, since GTK may only be touched on
  // the main loop.
  post_to_main_thread([options = std::move(options), answer = std::move(answer)] { show(options, answer); });
}

}  // namespace kesto::shell
