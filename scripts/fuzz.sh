#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang in build-fuzz/ and runs
# them, one after the other, on seed corpora copied into a scratch folder from
# examples/ and ../shared/realworld (when it is there). Nothing is written into
# the repository or the current folder.
#
#   scripts/fuzz.sh                          every target for FUZZ_SECONDS (20) each
#   scripts/fuzz.sh config_fuzz -runs=1000000 [more libFuzzer flags]
#
# A crash, leak, sanitizer report or hang (-timeout=10) fails the script; the
# scratch folder with the crashing input is then kept and named.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
realworld="$root/../shared/realworld"
all_targets=(config_fuzz description_list_fuzz area_dat_fuzz menu_template_fuzz merge_fuzz)

targets=()
flags=()
for arg in "$@"; do
  if [[ "$arg" == -* ]]; then flags+=("$arg"); else targets+=("$arg"); fi
done
((${#targets[@]})) || targets=("${all_targets[@]}")
duration=(-max_total_time="${FUZZ_SECONDS:-20}")
for flag in "${flags[@]}"; do
  [[ "$flag" == -runs=* || "$flag" == -max_total_time=* ]] && duration=()
done

./scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_FUZZ=ON \
  -DVARNO_BUILD_TESTS=OFF -DVARNO_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

# The seeds of each target, one a line, from tests/fuzz/seeds.txt (those
# missing are passed over).
seeds() {
  local target pattern file
  while read -r target pattern; do
    [ "$target" = "$1" ] || continue
    pattern="${pattern/#REALWORLD\//$realworld/}"
    for file in $pattern; do printf '%s\n' "$file"; done
  done < <(grep -v '^#' tests/fuzz/seeds.txt)
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/varno-fuzzing-XXXXXX")"
keep=0
trap '[ "$keep" = 1 ] || rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tmp" "$scratch/artifacts"

# A smaller quarantine: the default one touches fresh pages for every input.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:quarantine_size_mb=16"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
for target in "${targets[@]}"; do
  corpus="$scratch/corpus/$target"
  mkdir -p "$corpus"
  # An AREA.DAT needs room for a few of its 1120- or 1248-byte records.
  max_len=8192
  [ "$target" = area_dat_fuzz ] && max_len=12000
  while IFS= read -r seed; do
    if [ -f "$seed" ]; then cp "$seed" "$corpus/$(basename "$(dirname "$seed")")_$(basename "$seed")"; fi
  done < <(seeds "$target")
  dict=()
  [ -f "tests/fuzz/$target.dict" ] && dict=(-dict="$root/tests/fuzz/$target.dict")
  echo "== $target ($(ls "$corpus" | wc -l) seeds)"
  if ! (cd "$scratch" && TMPDIR="$scratch/tmp" "$root/build-fuzz/tests/fuzz/$target" \
      -timeout=10 -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$scratch/artifacts/$target-" \
      "${dict[@]}" "${duration[@]}" "${flags[@]}" "$corpus"); then
    keep=1
    echo "FAILED: $target; the input is in $scratch/artifacts" >&2
    exit 1
  fi
done
