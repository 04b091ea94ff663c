#!/usr/bin/env bash
# Runs every benchmark against the built program on a private Xvfb display. Figures, not pass/fail.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/bench
g++ -std=c++20 -O2 bench/cold_start/bare_window.cpp -o build/bench/bare-window $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
display=":$((200 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -ac -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" WEBKIT_DISABLE_COMPOSITING_MODE=1
node bench/cold_start/bench.mjs
node bench/bridge/bench.mjs
for extra in bench/*/run.sh; do [ -x "$extra" ] && "$extra"; done
