/*
 * Maps a GDK key and its modifiers to a web view shortcut; any Alt press gives none.
 */
#include "shell/gtk/view_keys.hpp"

#include <gdk/gdkkeysyms.h>

namespace kesto::shell {

Shortcut shortcut_for(unsigned keyval, bool control, bool alt) {
  if (alt) return Shortcut::none;
  // F5 reloads whether Control is held or not.
  if (keyval == GDK_KEY_F5) return Shortcut::reload;
  if (!control) return Shortcut::none;
  switch (keyval) {
    case GDK_KEY_r:
    case GDK_KEY_R:
      return Shortcut::reload;
    case GDK_KEY_p:
    case GDK_KEY_P:
      return Shortcut::print;
    default:
      return Shortcut::none;
  }
}

}  // namespace kesto::shell
