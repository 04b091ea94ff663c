#!/usr/bin/env bash
# Before and after on the real-key bench, taking turns: ROUNDS rounds (2), each running the real-key bench on
# OTHER_PROGRAM (the before build) and on this build, the order turned every round, so a change in the machine's
# load falls on every side. With THIRD_ENV (e.g. "JSC_useFTLJIT=false") a third side runs this build with those
# variables added. TARGETS and KEYS pass through (defaults: the exam in English and on Inscript, practice in English;
# 100 keys a band). Each run prints its own load.
set -euo pipefail
cd "$(dirname "$0")/../.."
: "${OTHER_PROGRAM:?set it to the before build, e.g. /work/other/build/kesto-typing-tool-test}"
export TARGETS="${TARGETS:-exam English,exam Hindi:inscript,practice English}"
export KEYS="${KEYS:-100}"
THIS_PROGRAM="$(pwd)/build/kesto-typing-tool-test"
mkdir -p build/bench
g++ -std=c++20 -O2 bench/x_probe/x_probe.cpp -o build/bench/x_probe $(pkg-config --cflags --libs xdamage xtst x11)
g++ -std=c++20 -O2 bench/keystroke/bare_textarea.cpp -o build/bench/bare-textarea \
  $(pkg-config --cflags --libs webkit2gtk-4.1 gtk+-3.0)
sides=(before after)
[[ -n ${THIRD_ENV:-} ]] && sides+=(third)
for round in $(seq 1 "${ROUNDS:-2}"); do
  # Each round starts one side later than the one before.
  shift_by=$(((round - 1) % ${#sides[@]}))
  order=("${sides[@]:shift_by}" "${sides[@]:0:shift_by}")
  for side in "${order[@]}"; do
    program="$THIS_PROGRAM"
    extra=()
    [[ $side == before ]] && program="$OTHER_PROGRAM"
    [[ $side == third ]] && read -r -a extra <<<"$THIRD_ENV"
    load=$(uptime)
    echo "=== round $round, $side: $program ${extra[*]}; load ${load##*load average: }"
    env "${extra[@]}" PROGRAM="$program" e2e/with_xvfb.sh node bench/keystroke/real_keys.mjs
  done
done
