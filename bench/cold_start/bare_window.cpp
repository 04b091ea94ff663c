// The floor for the cold-start benchmark: a bare WebKitGTK window that loads a one-line page from a custom
// scheme, with automation allowed so the same driver can measure it. Not part of the program.
#include "../floor_window.hpp"

int main() {
  gtk_init(nullptr, nullptr);
  floor_window::show({"bare", "bare-window", "<!doctype html><title>bare</title><p>Starting</p>"});
}
