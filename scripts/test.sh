#!/usr/bin/env bash
# Builds varno and runs every test: unit tests and end-to-end cases.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
