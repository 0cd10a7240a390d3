#!/usr/bin/env bash
# Builds the game's sounds from the text recipes: scripts/gen_sounds.sh RECIPES OUT_DIR
# Writes OUT_DIR/sounds/<path>.wav for every recipe line and OUT_DIR/sounds.stamp.
# Without sox or espeak-ng it says what to install and exits 0: the game then runs silent.
set -euo pipefail

recipes=${1:?recipes file}
out=${2:?output dir}
hint="install sox and espeak-ng (bash scripts/setup.sh)"

missing=()
command -v sox >/dev/null 2>&1 || missing+=(sox)
command -v espeak-ng >/dev/null 2>&1 || missing+=(espeak-ng)
if [ ${#missing[@]} -gt 0 ]; then
  echo "sounds: ${missing[*]} not found; the game will be silent -- $hint"
  exit 0
fi

# Build into a fresh folder and swap it in, so sounds dropped from the recipes disappear
# and a failed run never leaves a half-written set behind a valid stamp.
work="$out/sounds.new"
scratch="$out/sounds.scratch"
rm -rf "$work" "$scratch"
mkdir -p "$work" "$scratch"
trap 'rm -rf "$scratch"' EXIT

fmt=(-r 44100 -c 1 -b 16)
# Chains of effects (":") cannot take the guard; single chains get it so mixes never clip.
sox=(sox -V1)
guarded=(sox -V1 -G)

# The file a recipe path names; paths starting with "_" are intermediate tracks.
target() {
  if [[ $1 == _* ]]; then echo "$scratch/$1.wav"; else echo "$work/$1.wav"; fi
}

fail() {
  echo "sounds: $recipes:$lineno: $*" >&2
  echo "sounds:   $line" >&2
  exit 1
}

# tune BPM INSTRUMENT NOTE:BEATS[~][*N]...  ->  one sox effect chain per note.
# "~" plays the note as a balalaika tremolo, "*N" repeats the token, "r" is a rest;
# the "offbeat" instrument sounds only in the second half of each note (the "pah" of oom-pah).
tune_args() {
  local bpm=$1 inst=$2
  shift 2
  awk -v bpm="$bpm" -v inst="$inst" -v toks="$*" '
    function note(n, d,   r, h) {
      if (n == "r") return "synth " d " sine 20 vol 0"
      if (inst == "pluck")  return "synth " d " pluck " n " fade 0 " d " 0.03"
      if (inst == "accordion") return "synth " d " sawtooth " n " lowpass 1400 tremolo 7 25 fade 0.01 " d " 0.04"
      if (inst == "offbeat") {
        h = sprintf("%.4f", d / 2)
        return "synth " h " sine 20 vol 0 : synth " h " sawtooth " n " lowpass 1400 tremolo 7 25 fade 0.01 " h " 0.04"
      }
      if (inst == "brass")  return "synth " d " sawtooth " n " lowpass 900 tremolo 5 30 fade 0.02 " d " 0.08"
      if (inst == "bell")   return "synth " d " sine " n " fade q 0.002 " d " " sprintf("%.4f", d * 0.9)
      if (inst == "square") return "synth " d " square " n " vol 0.5 fade 0.002 " d " 0.02"
      if (inst == "kick") {
        r = d - 0.14; if (r < 0) r = 0
        return "synth 0.14 sine 120:40 fade q 0.002 0.14 0.12 pad 0 " r
      }
      if (inst == "tamb") {
        r = d - 0.07; if (r < 0) r = 0
        return "synth 0.07 whitenoise highpass 5000 fade q 0.001 0.07 0.065 pad 0 " r
      }
      return ""
    }
    BEGIN {
      beat = 60.0 / bpm; first = 1
      n = split(toks, t, " ")
      for (i = 1; i <= n; i++) {
        tok = t[i]; rep = 1
        if (match(tok, /\*[0-9]+$/)) { rep = substr(tok, RSTART + 1); tok = substr(tok, 1, RSTART - 1) }
        trem = sub(/~$/, "", tok)
        split(tok, p, ":")
        if (p[2] == "" || p[2] + 0 <= 0) { print "ERROR bad note " t[i]; exit }
        for (k = 0; k < rep; k++) {
          d = p[2] * beat
          parts = trem ? int(p[2] * 4 + 0.5) : 1
          if (parts < 1) parts = 1
          for (j = 0; j < parts; j++) {
            s = note(p[1], sprintf("%.4f", d / parts))
            if (s == "") { print "ERROR unknown instrument " inst; exit }
            if (!first) print ":"
            first = 0
            m = split(s, w, " ")
            for (q = 1; q <= m; q++) print w[q]
          }
        }
      }
    }'
}

count=0
lineno=0
while IFS= read -r line || [ -n "$line" ]; do
  lineno=$((lineno + 1))
  [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
  read -r path kind rest <<<"$line"
  [[ -n ${kind:-} ]] || fail "no kind after the path"
  [[ $path =~ ^[A-Za-z0-9_/]+$ && $path != */ && $path != *//* ]] || fail "bad resource path '$path'"
  dest=$(target "$path")
  mkdir -p "$(dirname "$dest")"
  read -ra args <<<"${rest:-}"
  case $kind in
    sox)
      "${sox[@]}" -n "${fmt[@]}" "$dest" "${args[@]}" || fail "sox failed"
      ;;
    tune)
      [ ${#args[@]} -ge 3 ] || fail "tune needs BPM INSTRUMENT NOTES..."
      mapfile -t chain < <(tune_args "${args[@]}")
      [[ ${chain[0]:-} != ERROR* ]] || fail "${chain[*]}"
      "${sox[@]}" -n "${fmt[@]}" "$dest" "${chain[@]}" || fail "sox failed"
      ;;
    mix)
      # mix TRACK[@VOLUME]... [-- EFFECTS...]
      inputs=() effects=() seen=0
      for a in "${args[@]}"; do
        if [ "$a" = "--" ]; then seen=1; continue; fi
        if [ $seen -eq 1 ]; then effects+=("$a"); continue; fi
        src=${a%@*} vol=1
        [[ $a == *@* ]] && vol=${a#*@}
        f=$(target "$src")
        [ -f "$f" ] || fail "track '$src' is not made by an earlier line"
        inputs+=(-v "$vol" "$f")
      done
      [ ${#inputs[@]} -ge 2 ] || fail "mix needs tracks"
      if [ ${#inputs[@]} -eq 2 ]; then
        "${guarded[@]}" "${inputs[@]}" "${fmt[@]}" "$dest" "${effects[@]}" || fail "sox failed"
      else
        "${guarded[@]}" -m "${inputs[@]}" "${fmt[@]}" "$dest" "${effects[@]}" || fail "sox failed"
      fi
      ;;
    voice)
      # voice PITCH SPEED "TEXT" [EFFECTS...]
      [[ $rest =~ ^([0-9]+)[[:space:]]+([0-9]+)[[:space:]]+\"([^\"]+)\"[[:space:]]*(.*)$ ]] ||
        fail "voice needs PITCH SPEED \"TEXT\" [effects]"
      pitch=${BASH_REMATCH[1]} speed=${BASH_REMATCH[2]} text=${BASH_REMATCH[3]}
      read -ra effects <<<"${BASH_REMATCH[4]}"
      raw="$scratch/voice_raw.wav"
      espeak-ng -v ru -p "$pitch" -s "$speed" -w "$raw" "$text" || fail "espeak-ng failed"
      "${guarded[@]}" "$raw" "${fmt[@]}" "$dest" "${effects[@]}" norm -2 || fail "sox failed"
      ;;
    *)
      fail "unknown kind '$kind' (sox, tune, mix, voice)"
      ;;
  esac
  [[ $path == _* ]] || count=$((count + 1))
done <"$recipes"

rm -rf "$out/sounds"
mv "$work" "$out/sounds"
date >"$out/sounds.stamp"
echo "sounds: $count made in $out/sounds"
