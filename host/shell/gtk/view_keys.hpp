#pragma once

namespace kesto::shell {

enum class Shortcut { none, reload, print };

// The web view's own shortcuts the shell provides: reload (F5, Ctrl+R) and print (Ctrl+P). `keyval` is a
// GDK key value; a shortcut the page handled itself never gets here.
Shortcut shortcut_for(unsigned keyval, bool control, bool alt);

}  // namespace kesto::shell
