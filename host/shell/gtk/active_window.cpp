#include "shell/gtk/active_window.hpp"

#include "shell/gtk/glib_handle.hpp"

namespace kesto::shell {

GtkWindow* active_window() {
  GtkWindow* active = nullptr;
  GHandle<GList, g_list_free> toplevels(gtk_window_list_toplevels());
  for (GList* item = toplevels.get(); item; item = item->next)
    if (gtk_window_is_active(GTK_WINDOW(item->data))) active = GTK_WINDOW(item->data);
  return active;
}

}  // namespace kesto::shell
