#pragma once

namespace kesto::shell {

// Keeps text carets shown without blinking. A blinking caret paints a frame of the window at every flip, for ever:
// WebKit follows GTK's blink time but not its blink timeout, so a typing screen left alone never rests.
void keep_text_caret_steady();

}  // namespace kesto::shell
