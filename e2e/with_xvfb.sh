#!/usr/bin/env bash
# Runs a command on a private Xvfb display. Compositing is off: under Xvfb WebKitGTK may paint nothing with it on.
set -euo pipefail
display_file=$(mktemp)
Xvfb -displayfd 1 -screen 0 1920x1080x24 -ac -nolisten tcp >"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$display_file")" WEBKIT_DISABLE_COMPOSITING_MODE=1
"$@"
