#!/usr/bin/env bash
# The admin screens of a busy centre (12 tests, 2,000 candidates in 5 tests each, 10,000 evaluated results) against
# the same screens on an empty database, against their own statements, and against the repaint floor: a bare WebKitGTK
# window repainting one line, and drawing each screen's finished markup. ROUNDS and OPENS size the sample; PROGRAM
# measures another build of the program instead, OTHER_PROGRAM a second build beside it in the same run; SCREENS
# (comma-separated names) measures only those screens.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build/bench
g++ -std=c++20 -O2 bench/busy-centre/repaint_window.cpp -o build/bench/repaint-window \
  $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
exec e2e/with_xvfb.sh node bench/busy-centre/bench.mjs
