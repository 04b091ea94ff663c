// The floor for the exam memory benchmark: a bare WebKitGTK window holding only a typing box, typed into like the
// exam screen, to show how much WebKit itself keeps as a text box fills over an hour. Not part of the program.
// The box sits in a root element, as the program's page does, which is what the launch waits for.
#include "../floor_window.hpp"

int main() {
  gtk_init(nullptr, nullptr);
  floor_window::show({"floor", "kesto-typing-tool",
                      "<!doctype html><title>floor</title><div id=\"root\"><textarea aria-label=\"Typing area\" "
                      "style=\"width: 90%; height: 12em\"></textarea></div>"});
}
