#include "shell/gtk/steady_caret.hpp"

#include <gtk/gtk.h>

namespace kesto::shell {

void keep_text_caret_steady() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return;
  // Blinking switched off would be the plain way, but WebKit then asks for a new frame every frame to keep the
  // caret shown. A blink time too long to ever come round shows the caret from each key or click on and never
  // flips it. Set by the program, it outranks the desktop's setting for this process only.
  g_object_set(settings, "gtk-cursor-blink", TRUE, "gtk-cursor-blink-time", G_MAXINT, nullptr);
}

}  // namespace kesto::shell
