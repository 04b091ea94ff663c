#pragma once
#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

namespace kesto::shell {

// Offers one filter of files by extension (without the dot); none when there are no extensions.
void add_extension_filter(GtkFileChooser* chooser, const std::string& name, const std::vector<std::string>& extensions);

// Shows the native dialog modal to its window; `on_response` receives the request and owns it from then on.
template <typename Request>
void show_modal(GtkFileChooserNative* dialog, void (*on_response)(GtkNativeDialog*, gint, gpointer),
                std::unique_ptr<Request> request) {
  GtkNativeDialog* native = GTK_NATIVE_DIALOG(dialog);
  g_signal_connect(native, "response", G_CALLBACK(on_response), request.release());
  gtk_native_dialog_set_modal(native, TRUE);
  gtk_native_dialog_show(native);
}

}  // namespace kesto::shell
