#!/usr/bin/env bash
# Keystroke to painted frame in the real program's practice and exam screens against a bare textarea, compositing
# off and on, Hindi and English, a typist's pace and a burst, first and last thousand characters: one table.
# REAL_KEYS / BURST_KEYS / BURST_MS / BLOCK size the sample; MODES, SCREENS, PASSAGES narrow it (comma lists).
# The whole table takes about eight minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/keystroke/bench.mjs
