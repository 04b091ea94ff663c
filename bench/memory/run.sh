#!/usr/bin/env bash
# Memory of the whole program at the main menu (every process: unique set, and PSS) beside a bare WebKitGTK window:
# as shipped, compositing off and on. Counting the unique set reads page frames, which needs root. PROGRAM measures
# another build.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build/bench
g++ -std=c++20 -O2 bench/cold_start/bare_window.cpp -o build/bench/bare-window \
  $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
exec e2e/with_xvfb.sh node bench/memory/bench.mjs
