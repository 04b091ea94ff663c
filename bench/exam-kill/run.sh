#!/usr/bin/env bash
# Kill soak of the exam: SOAK_ROUNDS (default 30) rounds of SIGKILL at random moments, some while a submit runs.
# Prints every round and the largest loss in seconds of typing. About 15 minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/exam-kill/soak.mjs
