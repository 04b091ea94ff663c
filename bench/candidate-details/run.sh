#!/usr/bin/env bash
# The candidate details screen with 2,000 candidates against its three list selects alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec e2e/with_xvfb.sh node bench/candidate-details/bench.mjs
