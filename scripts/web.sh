#!/usr/bin/env bash
# Builds the game for the browser: build-web/ then holds the page (index.html,
# zhovrak.js, zhovrak.wasm, zhovrak.data, fonts, icons). Installs what it needs:
# Debian's emscripten, chromium (for the browser test), lame, fonttools, librsvg,
# and the npm packages under tests/web/ (SQLite's amalgamation, puppeteer-core).
#   scripts/web.sh [BUILD_DIR] [--tests | --engine-tests]
#     --tests also builds both test suites for node, --engine-tests only the engine's
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-web
tests=OFF
for a in "$@"; do
  case "$a" in
    --tests) tests=ON ;;
    --engine-tests) tests=ENGINE ;;
    *) dir=$a ;;
  esac
done

web_pkgs=(emscripten chromium lame fonttools librsvg2-bin imagemagick)
command -v npm >/dev/null || web_pkgs+=(npm)
bash scripts/setup.sh "${web_pkgs[@]}"

# npm packages into the tree; no install scripts run (better-sqlite3 would try to fetch a binary).
if [ ! -f tests/web/node_modules/.package-lock.json ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

# emscripten's JS optimiser finds Debian's node modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$dir"
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZH_WERROR=ON -DZH_TESTS="$([ "$tests" = OFF ] && echo OFF || echo ON)" \
  >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
jobs=$(nproc 2>/dev/null || echo 2)
targets=(--target zhovrak)
[ "$tests" != OFF ] && targets+=(--target zh_platform_tests)
[ "$tests" = ON ] && targets+=(--target zhovrak_tests)
cmake --build "$dir" -j "$jobs" "${targets[@]}"

# The page around the game.
cp src/app/web/index.html src/app/web/app.webmanifest "$dir/"
mkdir -p "$dir/fonts"
for f in DejaVuSans DejaVuSans-Bold; do
  src=/usr/share/fonts/truetype/dejavu/$f.ttf
  out=$dir/fonts/$f.ttf
  if [ ! -f "$out" ] || [ "$src" -nt "$out" ]; then
    # Latin, Cyrillic and the punctuation the texts use: a tenth of the whole font.
    pyftsubset "$src" --output-file="$out" --layout-features='*' \
      --unicodes='U+0020-007E,U+00A0-00FF,U+0400-045F,U+2010-2027,U+2030-203A,U+2116,U+20BD,U+2190-2193'
  fi
done
if [ ! -f "$dir/icon-512.png" ] || [ assets/art/zhovrak/head_c0.svg -nt "$dir/icon-512.png" ]; then
  rsvg-convert -w 400 assets/art/zhovrak/head_c0.svg -o "$dir/icon-head.png"
  for size in 512 192 180; do
    convert -size 512x512 xc:'#e8a33a' "$dir/icon-head.png" -gravity center -composite \
      -resize "${size}x${size}" "$dir/icon-$size.png"
  done
  rm -f "$dir/icon-head.png"
fi
echo "web: built $dir/ (serve it with: bash scripts/serve.sh)"
