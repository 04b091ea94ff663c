#!/usr/bin/env bash
# Memory of the whole program (every process, proportional set size) at the main menu: as shipped, compositing off and on.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/memory/bench.mjs
