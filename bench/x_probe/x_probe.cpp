// What the X server sees of a window, for the benchmarks: how many frames reach it while nothing is typed, and how
// long after a real key press (XTest, through the server as a keyboard's would be) the pixels of a region change.
// Not part of the program.
//
//   x_probe frames WINDOW SECONDS          prints the painted frames (bursts of damage) in that time
//   x_probe trace WINDOW SECONDS           prints each damage rectangle: milliseconds since the start, x y w h
//   x_probe keys WINDOW X Y W H            reads one key per line on standard input (a character, or an X keysym
//                                          name such as "space"), presses it and prints the milliseconds until
//                                          damage touches the region, or "unseen" after 500 ms
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Probe {
  Display* display = nullptr;
  int damage_event = 0;
  Window window = 0;
};

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The next damage rectangle, or nothing when `timeout_ms` passes first.
std::optional<XRectangle> next_damage(const Probe& probe, double timeout_ms) {
  const auto start = Clock::now();
  for (;;) {
    while (XPending(probe.display) > 0) {
      XEvent event;
      XNextEvent(probe.display, &event);
      if (event.type == probe.damage_event + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        return damage.area;
      }
    }
    const double left = timeout_ms - ms_since(start);
    if (left <= 0) return std::nullopt;
    pollfd descriptor{ConnectionNumber(probe.display), POLLIN, 0};
    poll(&descriptor, 1, static_cast<int>(left) + 1);
  }
}

// Bursts of damage less than 4 ms apart count as one painted frame.
int count_frames(const Probe& probe, double seconds) {
  const auto start = Clock::now();
  int frames = 0;
  for (;;) {
    const double left = seconds * 1000 - ms_since(start);
    if (left <= 0) return frames;
    if (!next_damage(probe, left)) return frames;
    ++frames;
    while (next_damage(probe, 4)) {}
  }
}

KeyCode spare_keycode(Display* display) {
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display, &low, &high);
  int per_code = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &per_code);
  KeyCode spare = 0;
  for (int code = high; code >= low && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < per_code; ++i) empty = empty && map[((code - low) * per_code) + i] == NoSymbol;
    if (empty) spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  return spare;
}

// Presses and releases the key for `keysym`, with Shift when the keysym sits on the key's shifted level; a keysym
// on no key is put on a spare key first.
void press(Display* display, KeySym keysym) {
  KeyCode code = XKeysymToKeycode(display, keysym);
  if (code == 0) {
    code = spare_keycode(display);
    KeySym both[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, code, 2, both, 1);
    XSync(display, False);
  }
  const bool shifted =
      XkbKeycodeToKeysym(display, code, 0, 0) != keysym && XkbKeycodeToKeysym(display, code, 0, 1) == keysym;
  const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
  XFlush(display);
}

KeySym keysym_of(const std::string& line) {
  if (line.size() == 1) return static_cast<unsigned char>(line[0]);
  const KeySym named = XStringToKeysym(line.c_str());
  if (named != NoSymbol) return named;
  // One character in UTF-8: Latin-1 keysyms equal their code points, the rest are 0x01000000 + the code point.
  unsigned long point = 0;
  const auto first = static_cast<unsigned char>(line[0]);
  if ((first & 0xE0) == 0xC0 && line.size() == 2) point = ((first & 0x1Fu) << 6) | (line[1] & 0x3Fu);
  if ((first & 0xF0) == 0xE0 && line.size() == 3)
    point = ((first & 0x0Fu) << 12) | ((line[1] & 0x3Fu) << 6) | (line[2] & 0x3Fu);
  return point < 0x100 ? point : 0x01000000 + point;
}

bool touches(const XRectangle& area, int x, int y, int width, int height) {
  return area.x < x + width && x < area.x + area.width && area.y < y + height && y < area.y + area.height;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: x_probe frames WINDOW SECONDS | x_probe keys WINDOW X Y W H\n";
    return 2;
  }
  Probe probe;
  probe.display = XOpenDisplay(nullptr);
  if (probe.display == nullptr) {
    std::cerr << "x_probe: no display\n";
    return 1;
  }
  int damage_error = 0;
  int ignored = 0;
  if (!XDamageQueryExtension(probe.display, &probe.damage_event, &damage_error) ||
      !XTestQueryExtension(probe.display, &ignored, &ignored, &ignored, &ignored)) {
    std::cerr << "x_probe: the server lacks DAMAGE or XTEST\n";
    return 1;
  }
  probe.window = std::strtoul(argv[2], nullptr, 0);
  XDamageCreate(probe.display, probe.window, XDamageReportRawRectangles);
  XSync(probe.display, False);
  const std::string mode = argv[1];
  if (mode == "frames" && argc == 4) {
    std::cout << count_frames(probe, std::strtod(argv[3], nullptr)) << '\n';
    return 0;
  }
  if (mode == "trace" && argc == 4) {
    const auto start = Clock::now();
    const double limit = std::strtod(argv[3], nullptr) * 1000;
    while (const auto area = next_damage(probe, limit - ms_since(start))) {
      std::printf("%.1f %d %d %d %d\n", ms_since(start), area->x, area->y, area->width, area->height);
      // Line by line: the caller may end the trace early.
      std::fflush(stdout);
    }
    return 0;
  }
  if (mode == "keys" && argc == 7) {
    const int x = std::atoi(argv[3]);
    const int y = std::atoi(argv[4]);
    const int width = std::atoi(argv[5]);
    const int height = std::atoi(argv[6]);
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line.empty()) continue;
      const KeySym keysym = keysym_of(line);
      // Damage from before the press (a clock tick, the last key's caret) is not this key's.
      while (next_damage(probe, 0)) {}
      const auto pressed = Clock::now();
      press(probe.display, keysym);
      std::optional<XRectangle> area;
      do area = next_damage(probe, 500 - ms_since(pressed));
      while (area && !touches(*area, x, y, width, height));
      if (area)
        std::printf("%.3f\n", ms_since(pressed));
      else
        std::printf("unseen\n");
      std::fflush(stdout);
    }
    return 0;
  }
  std::cerr << "x_probe: unknown mode\n";
  return 2;
}
