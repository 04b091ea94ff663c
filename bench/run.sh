#!/usr/bin/env bash
# Runs every benchmark against the built program on a private Xvfb display. Figures, not pass/fail.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
g++ -std=c++20 -O2 bench/cold_start/bare_window.cpp -o build/bench/bare-window $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
g++ -std=c++20 -O2 bench/bridge/echo_window.cpp -o build/bench/echo-window $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
e2e/with_xvfb.sh node bench/cold_start/bench.mjs
e2e/with_xvfb.sh node bench/bridge/bench.mjs
for extra in bench/*/run.sh; do [ -x "$extra" ] && "$extra"; done
