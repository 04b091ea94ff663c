#!/usr/bin/env bash
# Reports screen with 100 against 10,000 stored results: opening the results tab and search keystrokes.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/reports/bench.mjs
