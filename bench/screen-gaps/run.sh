#!/usr/bin/env bash
# Long tasks after each admin screen opens, against the idle main menu watched as long.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/screen-gaps/bench.mjs
