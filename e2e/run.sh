#!/usr/bin/env bash
# Runs the end-to-end tests against the built program on a private Xvfb display.
set -euo pipefail
cd "$(dirname "$0")/.."
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -ac -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY="$display" WEBKIT_DISABLE_COMPOSITING_MODE=1
# A hung test must not hold CI: the whole layer gets a generous bound.
timeout --kill-after=10 1200 node --test --test-concurrency=1 "${@:-e2e/}"
