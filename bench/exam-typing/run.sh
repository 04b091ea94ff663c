#!/usr/bin/env bash
# The exam screen in the real program against a bare textarea, keystroke to painted frame, on a 7,000-character
# Hindi paper while the countdown and the autosave run. BENCH_FIRST / BENCH_LAST choose the typed lengths measured
# (default: the whole paper but its last character); the full run takes several minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/exam-typing/bench.mjs
