#!/usr/bin/env bash
# Draws every screen of every shipped scene at the phone and tablet sizes we lay scenes out for, offscreen,
# into one folder with an index page to look through.
#
#   bash scripts/gallery.sh [OUT_DIR]        (default: build/gallery; open OUT_DIR/index.html)
#
# The screens are listed in tests/scenes/screens.txt (the in-view test reads the same list); a scene
# that lists no "start" screen gets one. ZH_GALLERY_SIZES overrides the sizes, ZH_GALLERY_JOBS the
# number of drawings made at once.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${1:-$ROOT/build/gallery}"
BIN="${ZH_BIN:-$ROOT/build/zhovrak}"
LIST="$ROOT/tests/scenes/screens.txt"
SIZES="${ZH_GALLERY_SIZES:-1024x768 1280x800 1024x600 1920x1080 2160x1080 2400x1080}"
JOBS="${ZH_GALLERY_JOBS:-$(($(nproc) > 1 ? $(nproc) / 2 : 1))}"

if [ ! -x "$BIN" ]; then
  echo "gallery: no game at $BIN; build it first: bash scripts/build.sh build" >&2
  exit 2
fi

mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# One file of commands per screen, named SCENE.NAME; the options of its header beside it.
awk -v dir="$WORK" '
  /^==/ {
    scene = $2; name = $3; file = dir "/" scene "." name
    opts = ""; for (i = 4; i <= NF; i++) opts = opts " " $i
    printf "%s\n", opts > (file ".opts"); printf "" > (file ".cmds")
    print scene "." name >> (dir "/screens")
    next
  }
  file != "" && !/^[[:space:]]*(#|$)/ { print >> (file ".cmds") }
' "$LIST"
for scene_file in "$ROOT"/assets/scenes/*.json; do
  scene="$(basename "$scene_file" .json)"
  if [ ! -e "$WORK/$scene.start.cmds" ]; then
    echo "run 8" > "$WORK/$scene.start.cmds"
    echo "" > "$WORK/$scene.start.opts"
    echo "$scene.start" >> "$WORK/screens"
  fi
done

# One drawing: SCREEN SIZE.
draw() {
  local screen="$1" size="$2" scene="${1%%.*}"
  local script="$WORK/$screen.$size.txt" png="$OUT/$screen.$size.png"
  cat "$WORK/$screen.cmds" > "$script"
  echo "shot $png" >> "$script"
  # shellcheck disable=SC2046
  if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$BIN" --headless --render --scene "$scene" \
      $(cat "$WORK/$screen.opts") --screen "$size" --script "$script" > "$WORK/$screen.$size.log" 2>&1; then
    echo "gallery: $screen at $size failed:" >&2
    cat "$WORK/$screen.$size.log" >&2
    return 1
  fi
}
export -f draw
export WORK OUT BIN

for screen in $(cat "$WORK/screens"); do
  for size in $SIZES; do echo "$screen $size"; done
done | xargs -P "$JOBS" -n 2 bash -c 'draw "$0" "$1"'

{
  echo '<!doctype html><html><head><meta charset="utf-8"><title>Gallery</title>'
  echo '<style>body{font-family:sans-serif;background:#222;color:#eee}td{vertical-align:top;padding:4px}'
  echo 'img{width:320px;border:1px solid #555}th{text-align:left}</style></head><body>'
  echo "<h1>Every screen at every size</h1><p>$(date -u '+%Y-%m-%d %H:%M UTC'), from tests/scenes/screens.txt</p>"
  echo '<table><tr><th>screen</th>'
  for size in $SIZES; do echo "<th>$size</th>"; done
  echo '</tr>'
  for screen in $(cat "$WORK/screens"); do
    echo "<tr><th>$screen$(cat "$WORK/$screen.opts")</th>"
    for size in $SIZES; do
      echo "<td><a href=\"$screen.$size.png\"><img src=\"$screen.$size.png\" alt=\"$screen $size\"></a></td>"
    done
    echo '</tr>'
  done
  echo '</table></body></html>'
} > "$OUT/index.html"

echo "gallery: $(wc -l < "$WORK/screens") screens at $(echo $SIZES | wc -w) sizes in $OUT/index.html"
