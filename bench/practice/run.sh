#!/usr/bin/env bash
# The practice screen's running view in the real program against a bare textarea, keystroke to painted frame.
# BENCH_FIRST / BENCH_LAST choose the typed lengths measured (default: the whole longest Hindi passage but its last
# character); the full run takes several minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/practice/bench.mjs
