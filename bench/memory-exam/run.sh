#!/usr/bin/env bash
# Memory of the whole program (every process, PSS) over a long exam typed at a steady 5 keys a second, sampled every
# minute; prints the series and the growth from the end of the first minute to the end.
# MINUTES sets the typing time: the default 3 is a quick check (bench/run.sh runs that); the real figure is
# MINUTES=60. COMPOSITING=on runs with the web view's compositing on, COMPOSITING=shipped as the program ships
# (default off, as the tests run it).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/memory-exam/bench.mjs
