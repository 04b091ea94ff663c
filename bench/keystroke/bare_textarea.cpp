// The floor for the real-key keystroke benchmark: a bare WebKitGTK window holding only a textarea in the font and
// size given by FLOOR_FONT and FLOOR_SIZE (the typing box's own), so a key costs it only WebKit's text editing and
// painting. Not part of the program. The box sits in a root element, as the program's page does, which is what the
// launch waits for.
#include <cstdlib>
#include <string>

#include "../floor_window.hpp"

int main() {
  gtk_init(nullptr, nullptr);
  const char* font = std::getenv("FLOOR_FONT");
  const char* size = std::getenv("FLOOR_SIZE");
  static const std::string html =
      std::string(
          "<!doctype html><title>floor</title><div id=\"root\"><textarea aria-label=\"Typing area\" "
          "spellcheck=\"false\" "
          "style=\"position: absolute; left: 40px; top: 300px; width: 1100px; height: 300px; font-family: ") +
      (font ? font : "monospace") + "; font-size: " + (size ? size : "16px") + "\"></textarea></div>";
  floor_window::show({"floor", "kesto-typing-tool", html.c_str()});
}
