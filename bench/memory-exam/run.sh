#!/usr/bin/env bash
# Memory of the whole program (every process: PSS, and the pages it wrote) over a long exam typed at a steady 5 keys
# a second, sampled every minute beside a bare WebKit text box typed the same keys; prints both series and the growth
# from the end of the first minute to the end.
# KEYS=x presses the keys through the X server instead of WebDriver. FLOOR_UNDO=drop makes the floor's box let go of
# its undo history every 1,500 edits, as the program's box does when typed without a pause (a stricter floor).
# PROBE=clock-stopped|autosave-off|passage-hidden|box-alone switches one part of the exam screen off (screen_probes.mjs).
# HEAPTRACK=folder runs both web processes on the system allocator with heaptrack attached (heap_attach.mjs).
# MINUTES sets the typing time: the default 3 is a quick check (bench/run.sh runs that); the real figure is
# MINUTES=60. COMPOSITING=on runs with the web view's compositing on, COMPOSITING=shipped as the program ships
# (default off, as the tests run it).
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build/bench
g++ -std=c++20 -O2 bench/memory-exam/textarea_window.cpp -o build/bench/textarea-window \
  $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
g++ -std=c++20 -O2 bench/x_probe/x_probe.cpp -o build/bench/x_probe $(pkg-config --cflags --libs xdamage xtst x11)
exec e2e/with_xvfb.sh node bench/memory-exam/bench.mjs
