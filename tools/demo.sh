#!/usr/bin/env bash
# The demo: a scripted day of fares of the taxi job on the simulated host,
# played by the real voruvoz.dll inside the replacement host under Wine (or,
# with --native, by the natively linked job). Prints the day's timeline as it
# plays and the totals at the end, draws every screen state with the streets
# around the taxi, and makes a video of the day and a looping preview of one
# paid fare.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: bash tools/demo.sh [--seed N] [--out DIR] [--native] [--help]

Plays a scripted day of the taxi job: paid fares (one with a tip, one with a
companion), a ride dropped with Backspace, a fare lost when a passenger dies,
and the quit. Prints the timeline and the day's totals as the result panel
shows them, and writes into DIR one picture per screen state, an overview of
the day, the day as a video (day.mp4, about 90 s) and a looping preview of
one paid fare (day-preview.gif).

  --seed N    seed of the simulated world (default 1). Natively the job's
              random draws follow it too; inside the plug-in they come from
              the random device, as in the game, so the day differs per run.
  --out DIR   where the pictures and videos go (default out/demo)
  --native    play against the natively linked job, without Wine
  --help      this text
EOF
}

seed=1
out=out/demo
native=0
fail_usage() { echo "demo: $* (see bash tools/demo.sh --help)" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) [ $# -ge 2 ] || fail_usage "--seed needs a whole number"; seed=$2; shift 2 ;;
    --out) [ $# -ge 2 ] || fail_usage "--out needs a folder"; out=$2; shift 2 ;;
    --native) native=1; shift ;;
    --help|-h) usage; exit 0 ;;
    *) fail_usage "unknown option '$1'" ;;
  esac
done
if ! [[ $seed =~ ^[0-9]+$ ]] || [ "${#seed}" -gt 9 ]; then
  fail_usage "--seed takes a whole number below 10^9, not '$seed'"
fi
if ! mkdir -p "$out" 2>/dev/null || ! [ -w "$out" ]; then
  echo "demo: cannot write to the folder '$out'; choose another with --out" >&2
  exit 2
fi

started=$SECONDS
step() { printf '\n== %s\n' "$*"; }

# Prints a growing count of seconds on one line (on stderr) until killed.
ticker=
tick() {
  local since=$SECONDS
  while sleep 5; do printf '\r   %s %d s ' "$1" $((SECONDS - since)) >&2; done
}
start_ticker() { tick "$1" & ticker=$!; }
stop_ticker() {
  if [ -n "$ticker" ]; then
    kill "$ticker" 2>/dev/null || true
    wait "$ticker" 2>/dev/null || true
    ticker=
    printf '\r\033[K' >&2
  fi
}
trap stop_ticker EXIT

step "set-up"
bash tools/setup.sh
# Every program below that could wait for ever (Wine, the renderer and the
# ffmpeg it feeds) runs within a time limit: far more than it takes on the
# slowest machine, so that only a hang meets it.
. tools/within.sh

# Wine runs the 32-bit host from a private prefix; on kernels without 32-bit
# support its loader runs through qemu, which makes creating the prefix and
# every start slow. A new prefix is made in the background while the builds
# run (and goes on being made if the demo stops early).
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
prefix=$PWD/build/plugin/wine-prefix
# The same environment as the tests' Wine runs (qemu's address space, the C
# locale).
. proofs/tests/windows/wine_env.sh "$prefix"
if [ "$native" -eq 0 ]; then
  mkdir -p build/plugin
  if [ ! -f "$prefix/.voruvoz-ready" ] || [ ! -f "$prefix/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "   creating a Wine prefix in build/plugin in the background (once; about half a minute under qemu)"
  fi
  within 600 bash proofs/tests/windows/prepare_wine_prefix.sh "$wine" "$wineserver" "$prefix" >build/plugin/wine-prefix.log 2>&1 &
  prefix_job=$!
fi

targets=(voruvoz_render)
[ "$native" -eq 1 ] && targets+=(voruvoz-sim)
step "build: ${targets[*]} (build/native)"
cmake --preset native >/dev/null
cmake --build build/native -j2 --target "${targets[@]}"

mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/[0-9][0-9]-*.png "$out/day-overview.png" "$out/day.trace" "$out/day.mp4" "$out/day-preview.gif"

day_status=0
if [ "$native" -eq 1 ]; then
  step "the day: seed $seed, the job linked natively"
  within 900 dist/voruvoz-sim day --seed "$seed" --trace "$out/day.trace" || day_status=$?
else
  step "build: voruvoz.dll and the replacement host (build/plugin)"
  cmake --preset plugin >/dev/null
  cmake --build build/plugin -j2 --target voruvoz voruvoz-testhost-1080

  step "Wine"
  if kill -0 "$prefix_job" 2>/dev/null; then start_ticker "waiting for the Wine prefix:"; fi
  prefix_status=0
  wait "$prefix_job" || prefix_status=$?
  stop_ticker
  if [ "$prefix_status" -ne 0 ]; then
    echo "demo: the Wine prefix could not be made:" >&2
    cat build/plugin/wine-prefix.log >&2
    exit 1
  fi
  echo "   prefix ready"

  step "the day: seed $seed, dist/voruvoz.dll in the replacement host (testhost-1080.exe) under Wine"
  start_ticker "Wine is starting the host and loading voruvoz.dll:"
  trace_windows="Z:${out//\//\\}\\day.trace"
  set +e
  (cd dist && within 900 "$wine" testhost-1080.exe day --seed "$seed" --trace "$trace_windows" 2>&1) |
    while IFS= read -r line; do
      stop_ticker
      printf '%s\n' "${line%$'\r'}"
    done
  day_status=${PIPESTATUS[0]}
  set -e
fi
stop_ticker

# The video as ffprobe sees it must be what the renderer says it wrote: H.264,
# 1280x720, 30 fps, about 90 s, every frame.
check_video() {
  local video=$1 said=$2 frames probe
  frames=$(sed -n 's/.*day\.mp4: wrote \([0-9]*\) frames.*/\1/p' <<<"$said")
  probe=$(within 120 ffprobe -v error -select_streams v:0 -count_frames -show_entries \
    stream=codec_name,width,height,r_frame_rate,nb_read_frames:format=duration -of default=noprint_wrappers=1 \
    "$video") || {
    echo "demo: ffprobe cannot read $video" >&2
    return 1
  }
  local codec width height rate count duration
  codec=$(sed -n 's/^codec_name=//p' <<<"$probe")
  width=$(sed -n 's/^width=//p' <<<"$probe")
  height=$(sed -n 's/^height=//p' <<<"$probe")
  rate=$(sed -n 's/^r_frame_rate=//p' <<<"$probe")
  count=$(sed -n 's/^nb_read_frames=//p' <<<"$probe")
  duration=$(sed -n 's/^duration=//p' <<<"$probe")
  printf '   day.mp4 as ffprobe sees it: %s, %sx%s, %s fps, %s s, %s frames\n' \
    "$codec" "$width" "$height" "$rate" "$duration" "$count"
  if [ "$codec" != h264 ] || [ "$width" != 1280 ] || [ "$height" != 720 ] || [ "$rate" != 30/1 ] ||
    [ -z "$frames" ] || [ "$count" != "$frames" ] || ! awk -v d="$duration" 'BEGIN { exit !(d >= 80 && d <= 100) }'; then
    echo "demo: day.mp4 should be H.264, 1280x720, 30 fps, 80 to 100 s and the ${frames:-?} frames written" >&2
    return 1
  fi
}

step "pictures and videos"
render_status=0
if [ -s "$out/day.trace" ]; then
  printf '   the draw trace: %s (%d KB)\n' "$out/day.trace" $(($(stat -c %s "$out/day.trace") / 1024))
  render_started=$SECONDS
  said_file=$(mktemp)
  within 900 dist/voruvoz-render "$out/day.trace" "$out" --video "$out/day.mp4" --preview "$out/day-preview.gif" |
    tee "$said_file" || render_status=$?
  said=$(cat "$said_file")
  rm -f "$said_file"
  printf '   pictures, video and preview drawn and encoded in %d s\n' $((SECONDS - render_started))
  if [ "$render_status" -eq 0 ]; then
    check_video "$out/day.mp4" "$said" || render_status=1
    printf '   the day at a glance: %s\n' "$out/day-overview.png"
    printf '   the video: %s\n' "$out/day.mp4"
    printf '   the preview: %s (%d KB)\n' "$out/day-preview.gif" $(($(stat -c %s "$out/day-preview.gif") / 1024))
  fi
else
  echo "   no draw trace was written: no pictures"
fi

elapsed=$((SECONDS - started))
printf '\n== done in %d min %02d s' $((elapsed / 60)) $((elapsed % 60))
if [ "$day_status" -ne 0 ]; then
  printf ': the day did NOT play every kind of fare (exit %d)\n' "$day_status"
  exit "$day_status"
fi
if [ "$render_status" -ne 0 ]; then
  printf ': the day played every kind of fare, but its pictures or videos FAILED\n'
  exit "$render_status"
fi
printf ': the day played every kind of fare\n'
