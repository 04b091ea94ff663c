#pragma once
#include <gtk/gtk.h>

namespace kesto::shell {

// The program's window that has the focus now, for a dialog to be modal to; null when none has.
GtkWindow* active_window();

}  // namespace kesto::shell
