#!/usr/bin/env bash
# Long tasks after each admin screen opens, against the idle main menu watched as long. OPENS sizes the sample;
# PROGRAM measures another build instead, OTHER_PROGRAM a second build beside it; SCREENS (comma-separated names)
# measures only those screens.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/screen-gaps/bench.mjs
