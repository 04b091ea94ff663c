#pragma once
#include <webkit2/webkit2.h>

namespace kesto::shell {

// Whether WebKit's own context menu may offer this item. Only text editing is offered (cut, copy, paste, select
// all, spelling, input methods); never the browser's navigation (back, forward, stop, reload), which would let a
// candidate leave a screen or return to an old one, nor opening or saving links, images and media.
// The element inspector stays only where the window has developer tools.
bool keeps_context_action(WebKitContextMenuAction action, bool devtools);

// Removes every item that `keeps_context_action` refuses, and the separators; true when nothing is left, so the
// menu is not shown at all.
bool prune_context_menu(WebKitContextMenu* menu, bool devtools);

}  // namespace kesto::shell
