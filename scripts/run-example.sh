#!/usr/bin/env bash
# Builds varno and runs it on a scratch copy of examples/, so the repository
# stays clean, then shows every file the run wrote or changed.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null
binary="$PWD/build/varno"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/varno-example-XXXXXX")"
cp -R examples/. "$scratch/"
touch -d '2000-01-01' "$scratch"/*
echo "Running: varno SQUISH.CFG /   (in $scratch)"
status=0
(cd "$scratch" && "$binary" SQUISH.CFG /) || status=$?
echo
echo "Exit status: $status"
for file in "$scratch"/*; do
  if [ "$file" -nt "$scratch/SQUISH.CFG" ] || [ ! -e "examples/$(basename "$file")" ]; then
    echo
    echo "===== $(basename "$file") ====="
    tr -d '\r' < "$file"
  fi
done
echo
echo "(The files are in $scratch.)"
