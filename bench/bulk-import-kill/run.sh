#!/usr/bin/env bash
# Kills the program at random moments of a 1,000-row bulk import, restarts it and imports the same workbook again;
# checks the database with sqlite3 after each run. KILL_RUNS (default 5).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/bulk-import-kill/soak.mjs
