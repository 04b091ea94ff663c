#!/usr/bin/env bash
# The admin screens of a busy centre (12 tests, 2,000 candidates in 5 tests each, 10,000 results) against the same
# screens on an empty database and against their own statements. ROUNDS and OPENS size the sample; PROGRAM
# measures another build of the program instead, OTHER_PROGRAM a second build beside it in the same run; SCREENS
# (comma-separated names) measures only those screens.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/busy-centre/bench.mjs
