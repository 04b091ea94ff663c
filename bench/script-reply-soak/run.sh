#!/usr/bin/env bash
# Soak of the script-message reply roads (reply_window.cpp) under gdb on a private Xvfb display: prints the answers
# counted, then either "survived" or the crash with its backtrace. Knobs: REPLY (message, foreign, error), HELD
# (1: calls held past WebKit's idle release), SHAPE (bridge: the program's message shape), ROUNDS, HOLD_MS,
# REPLY_BYTES. Without HELD, the last lines give the time a call takes by each road. Not a ratio: a crash is the finding.
set -euo pipefail
cd "$(dirname "$0")/../.."
mkdir -p build/bench
g++ -std=c++20 -O2 -g bench/script-reply-soak/reply_window.cpp -o "build/bench/reply-window.$$" \
  $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
echo "REPLY=${REPLY:-message} HELD=${HELD:-0} SHAPE=${SHAPE:-} ROUNDS=${ROUNDS:-20000}; load: $(cut -d' ' -f1-3 /proc/loadavg)"
log=$(mktemp)
trap 'rm -f "$log" "build/bench/reply-window.$$"' EXIT
# JavaScriptCore stops its threads with SIGUSR1 for collections: not a finding.
e2e/with_xvfb.sh gdb -q -batch -ex 'handle SIGUSR1 SIGUSR2 nostop noprint pass' -ex run \
  -ex 'p $_siginfo._sifields._sigfault.si_addr' -ex 'bt 16' --args "build/bench/reply-window.$$" >"$log" 2>&1 || true
grep -E "^done" "$log" || grep -E "^answered" "$log" | tail -1 || echo "answered fewer than 500"
# The median time a call took over the blocks of 500 (the first block, the page's start, left out).
{ grep -E "^answered .* ms a call" "$log" || true; } | tail -n +2 | awk '{ print $(NF-3) }' | sort -n |
  awk '{ v[NR] = $1 } END { if (NR) printf "median %.3f ms a call over %d blocks of 500\n", v[int((NR + 1) / 2)], NR }'
if grep -q "received signal" "$log"; then
  grep -A 20 "received signal" "$log" | grep -v "New Thread\|exited\]"
  exit 1
fi
echo "survived"
