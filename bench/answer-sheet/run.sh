#!/usr/bin/env bash
# Answer-sheet PDF against PNG encoding alone, in the program's web view under Xvfb. ROUNDS (default 5) per size.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/answer-sheet/bench.mjs
