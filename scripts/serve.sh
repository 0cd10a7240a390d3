#!/usr/bin/env bash
# Serves the web build on this machine: http://127.0.0.1:8080/
#   scripts/serve.sh [--port N] [--lan] [BUILD_DIR]
# --lan listens on every address of this machine, for a phone on the same network.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-web port=8080 host=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --lan) host=0.0.0.0; shift ;;
    *) dir=$1; shift ;;
  esac
done
[ -f "$dir/index.html" ] || { echo "serve: no $dir/index.html; build it first: bash scripts/web.sh" >&2; exit 2; }
echo "serving $dir on http://$host:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind "$host" --directory "$dir"
