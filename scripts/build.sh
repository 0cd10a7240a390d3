#!/usr/bin/env bash
# Configures and builds one configuration: scripts/build.sh DIR [cmake options...] [--target NAME]
set -euo pipefail
cd "$(dirname "$0")/.."
# (a "--target NAME" among the options builds only that target)
dir=$1
shift
jobs=$(nproc 2>/dev/null || echo 2)
opts=()
target=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then
    target=(--target "$2")
    shift 2
  else
    opts+=("$1")
    shift
  fi
done
cmake -S . -B "$dir" -G Ninja "${opts[@]}" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$jobs" "${target[@]}"
