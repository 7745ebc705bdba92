#!/usr/bin/env bash
# Builds varno and runs every test: unit tests and end-to-end cases; then the
# same suite built with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/, and each fuzz target for a short while (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"

# The end-to-end tests run build-asan/varno, so a report in the program fails
# them too: the report goes to standard error, which they compare, and the
# abort changes the exit status.
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_SANITIZE=ON -DVARNO_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$(nproc)"
ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1" \
UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1" \
  ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

echo "== Fuzz targets, ${FUZZ_SECONDS:-20} s each (build-fuzz/)"
./scripts/fuzz.sh
