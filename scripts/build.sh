#!/usr/bin/env bash
# Configures and builds one configuration: scripts/build.sh DIR [cmake options...] [--target NAME]...
set -euo pipefail
cd "$(dirname "$0")/.."
# (each "--target NAME" among the options builds that target, and only the targets named)
dir=$1
shift
jobs=$(nproc 2>/dev/null || echo 2)
opts=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then
    targets+=("$2")
    shift 2
  else
    opts+=("$1")
    shift
  fi
done
cmake -S . -B "$dir" -G Ninja "${opts[@]}" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
else
  cmake --build "$dir" -j "$jobs"
fi
