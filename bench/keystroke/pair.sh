#!/usr/bin/env bash
# Before and after on the real-key bench, taking turns: ROUNDS rounds (2), each running the real-key bench on
# OTHER_PROGRAM (the before build) and on this build, the order swapped every round, so a change in the machine's
# load falls on both. TARGETS and KEYS pass through (defaults: the exam in English, legacy Hindi and on Inscript,
# practice in English; 100 keys a band). Each run prints its own load.
set -euo pipefail
cd "$(dirname "$0")/../.."
: "${OTHER_PROGRAM:?the before build's program, e.g. /work/other/build/kesto-typing-tool-test}"
export TARGETS="${TARGETS:-exam English,exam Hindi,exam Hindi:inscript,practice English}"
export KEYS="${KEYS:-100}"
THIS_PROGRAM="$(pwd)/build/kesto-typing-tool-test"
mkdir -p build/bench
g++ -std=c++20 -O2 bench/x_probe/x_probe.cpp -o build/bench/x_probe $(pkg-config --cflags --libs xdamage xtst x11)
g++ -std=c++20 -O2 bench/keystroke/bare_textarea.cpp -o build/bench/bare-textarea \
  $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
for round in $(seq 1 "${ROUNDS:-2}"); do
  if ((round % 2)); then order=(before after); else order=(after before); fi
  for side in "${order[@]}"; do
    program="$THIS_PROGRAM"
    [[ $side == before ]] && program="$OTHER_PROGRAM"
    echo "=== round $round, $side ($program), load $(uptime | sed 's/.*load average: //')"
    PROGRAM="$program" e2e/with_xvfb.sh node bench/keystroke/real_keys.mjs
  done
done
