#pragma once

namespace kesto::shell {

enum class Shortcut { none, reload, print };

// The web view's own shortcuts: reload (F5, Ctrl+R), which the shell refuses, and print (Ctrl+P). `keyval` is a
// GDK key value; a shortcut the page handled itself never gets here.
Shortcut shortcut_for(unsigned keyval, bool control, bool alt);

}  // namespace kesto::shell
