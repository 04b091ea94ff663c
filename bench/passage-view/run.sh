#!/usr/bin/env bash
# Passage view keystroke benchmark in WebKitGTK under Xvfb. Prints medians, 95th percentiles and ratios.
# BENCH_FIRST / BENCH_LAST (default 1 / 7000) choose the typed lengths measured; the full run takes about 4 minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
npx vite build --config bench/passage-view/vite.config.ts --logLevel warn
exec e2e/with_xvfb.sh node bench/passage-view/run.mjs
