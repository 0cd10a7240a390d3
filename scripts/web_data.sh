#!/usr/bin/env bash
# Lays out the web page's data package: the shipped assets and the generated
# sounds as MP3 (the WAVs are most of the game's size).
#   scripts/web_data.sh ASSETS_DIR GENERATED_DIR OUT_DIR
set -euo pipefail
assets=$1 generated=$2 out=$3
mkdir -p "$out/assets" "$out/generated/sounds"
for d in scenes art config; do
  rm -rf "${out:?}/assets/$d"
  [ -d "$assets/$d" ] && cp -r "$assets/$d" "$out/assets/$d"
done
if [ -d "$generated/sounds" ]; then
  command -v lame >/dev/null || { echo "web_data: lame is missing (bash scripts/web.sh installs it)" >&2; exit 1; }
  (cd "$generated/sounds" && find . -name '*.wav' -print0) | while IFS= read -r -d '' wav; do
    mp3="$out/generated/sounds/${wav%.wav}.mp3"
    if [ ! -f "$mp3" ] || [ "$generated/sounds/$wav" -nt "$mp3" ]; then
      mkdir -p "$(dirname "$mp3")"
      lame --quiet -V 5 --noreplaygain "$generated/sounds/$wav" "$mp3"
    fi
  done
  # Sounds whose recipe is gone go too.
  (cd "$out/generated/sounds" && find . -name '*.mp3' -print0) | while IFS= read -r -d '' mp3; do
    [ -f "$generated/sounds/${mp3%.mp3}.wav" ] || rm -f "$out/generated/sounds/$mp3"
  done
fi
touch "$out/stamp"
