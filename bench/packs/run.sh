#!/usr/bin/env bash
# Importing 200 results packs of 40 results each on an admin seat against the same rows inserted by sqlite3.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec npx vitest run --config bench/packs/vitest.config.ts
