#!/usr/bin/env bash
# Bulk import of 1,000 candidates on the real screen against the same add-candidate statements in a plain loop.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/bulk-import/bench.mjs
