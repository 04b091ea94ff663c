#!/bin/sh
# Passage view keystroke benchmark in WebKitGTK under Xvfb. Prints medians, 95th percentiles and ratios.
# BENCH_FIRST / BENCH_LAST (default 1 / 7000) choose the typed lengths measured; the full run takes about 4 minutes.
set -eu
cd "$(dirname "$0")/../.."
npx vite build --config bench/passage-view/vite.config.ts --logLevel warn
# Under Xvfb WebKitGTK may paint nothing while compositing is on.
export WEBKIT_DISABLE_COMPOSITING_MODE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" node bench/passage-view/run.mjs
