// The busy-centre benchmark's repaint floor: a bare WebKitGTK window whose page holds only an empty root, into which
// the benchmark writes a text or a screen's finished markup and times the frame that shows it. Not part of the
// program.
#include "../floor_window.hpp"

int main() {
  gtk_init(nullptr, nullptr);
  floor_window::show({"floor", "kesto-typing-tool",
                      "<!doctype html><title>floor</title><div id=\"root\"><p id=\"line\">bare</p></div>"});
}
