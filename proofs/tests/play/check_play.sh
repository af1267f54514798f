#!/usr/bin/env bash
# The play window, headless: under Xvfb, `bash tools/play.sh` opens the window
# and a fare is played with xdotool's key presses alone (drive_fare.awk: out
# of the taxi and back in with F, E, drive to the marked passenger, stop, the
# horn, drive to the destination, stop; each press held as a hand holds it),
# with a screenshot at each step.
# Checks that each screenshot shows the line the job drew at that step where
# and in the colour the job's own trace says, that the trace shows every step
# in order and a result panel whose revenue is the payment, that P pauses and
# goes on and Esc closes; then prints the play window's bench figures.
# Everything goes to build/play-check.
#   check_play.sh <repo root>
set -euo pipefail
root=$(cd "$1" && pwd)
out=$root/build/play-check
readonly seed=4
readonly bench_seconds=10
readonly steps_expected=(on-foot looking-for-passengers pick-up-the-passenger sound-the-horn wait go-to-destination
                         stop fare-completed)
readonly least_pixels=30  # of a line's colour in its place on a screenshot
log=$out/play.log
trace=$out/play.trace
steps=$out/steps.txt

rm -rf "$out"
mkdir -p "$out/shots"
touch "$log"
play=
xvfb=
cleanup() {
  if [ -n "$play" ]; then kill "$play" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
}
trap cleanup EXIT

fail() {
  echo "play: $*" >&2
  echo "the end of the play window's output ($log):" >&2
  tail -n 20 "$log" >&2
  exit 1
}

# ---- without a display: one sentence, exit 2
status=0
said=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$root/tools/play.sh" --seed "$seed" 2>&1) || status=$?
[ "$status" -eq 2 ] || fail "tools/play.sh without a display exited with $status, not 2"
[ "$(wc -l <<<"$said")" -eq 1 ] && [[ $said == *display* ]] || fail "without a display it said: $said"

# ---- an X server of our own
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || fail "Xvfb did not start: $(cat "$out/xvfb.log")"
export DISPLAY=:$(head -n 1 "$out/display")

started=$SECONDS
bash "$root/tools/play.sh" --seed "$seed" --trace "$trace" >"$log" 2>&1 &
play=$!
# SDL may put another window in place of its first once its renderer is
# made: take a window that is still there half a second after it was found.
window=
for _ in $(seq 20); do
  window=$(timeout 1200 xdotool search --sync --onlyvisible --pid "$play" --name '^voruvoz-play' | tail -n 1) ||
    fail "no play window appeared"
  sleep 0.5
  geometry=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) && break
  window=
done
[ -n "$window" ] || fail "the play window kept going away"
xdotool windowfocus --sync "$window"
eval "$geometry"
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "the window is ${WIDTH}x$HEIGHT, not 1280x720"
grab="$DISPLAY+$X,$Y"

# ---- a fare by the keys
for _ in $(seq 100); do [ -s "$trace" ] && break; sleep 0.1; done
driven=$SECONDS
status=0
timeout 480 bash -c 'tail -n +1 -F "$1" 2>/dev/null | awk -v grab="$2" -v shots="$3" -v steps="$4" -v seed="$5" -f "$6"' _ \
  "$trace" "$grab" "$out/shots" "$steps" "$seed" "$root/proofs/tests/play/drive_fare.awk" || status=$?
[ "$status" -eq 0 ] || fail "the fare was not played to its payment (exit $status); steps: $(cut -d' ' -f2 "$steps" | xargs)"
driven=$((SECONDS - driven))

# The pixels of a screenshot's rectangle that are within 40 of a colour.
pixels_of() {
  local file=$1 x=$2 y=$3 w=$4 h=$5 r=$6 g=$7 b=$8
  ffmpeg -nostdin -loglevel error -i "$file" -vf "crop=$w:$h:$x:$y" -f rawvideo -pix_fmt rgb24 - | od -An -v -tu1 -w3 |
    awk -v r="$r" -v g="$g" -v b="$b" 'function d(a, c) { return a > c ? a - c : c - a }
      d($1, r) <= 40 && d($2, g) <= 40 && d($3, b) <= 40 { n++ } END { print n + 0 }'
}

# ---- each step's screenshot shows the line the trace says the job drew
names=()
while IFS='|' read -r head place; do
  read -r number file ms line <<<"$head"
  name=$(basename "$file" .png)
  names+=("${name#*-}")
  [ -s "$file" ] || fail "no screenshot $file"
  [ -z "$line" ] && continue  # on foot: no line
  read -r lx ly lsy r g b <<<"$place"
  read -r x y w h < <(awk -v x="$lx" -v y="$ly" -v s="$lsy" -v n="${#line}" \
    'BEGIN { px = int(x * 1280); py = int(y * 720); w = 16 + n * 14; if (px + w > 1280) w = 1280 - px;
             printf "%d %d %d %d\n", px, py, w, int(s * 720 / 14) + 4 }')
  count=$(pixels_of "$file" "$x" "$y" "$w" "$h" "$r" "$g" "$b")
  [ "$count" -ge "$least_pixels" ] ||
    fail "$file: the line \"$line\" (colour $r,$g,$b at $x,$y) shows $count pixels of its colour, at least $least_pixels expected"
  printf '   step %d at %s ms of game time: "%s" on screen (%d pixels of its colour)\n' "$number" "$ms" "$line" "$count"
done <"$steps"
first_seen=()
for name in "${names[@]}"; do
  [[ " ${first_seen[*]} " == *" $name "* ]] || first_seen+=("$name")
done
[ "${first_seen[*]}" = "${steps_expected[*]}" ] || fail "the steps were: ${first_seen[*]}; expected: ${steps_expected[*]}"

# ---- the job's own trace: every step in order, and the payment in the result panel
told=$(awk -f "$root/proofs/tests/play/read_fare.awk" "$trace")
shown=$(sed -n 's/^line //p' <<<"$told" | paste -sd '|')
expected='Looking for passengers|Pick up the passenger|Sound the horn|Wait...|Go to destination|Stop|Fare completed!'
# A passenger left behind and met again shows the pickup's lines again; each line is first shown in this order.
firsts=$(tr '|' '\n' <<<"$shown" | awk '!seen[$0]++' | paste -sd '|')
[ "$firsts" = "$expected" ] || fail "the trace shows the lines '$shown'; first shown in this order: '$expected'"
paid=$(sed -n 's/^paid //p' <<<"$told")
[ "$(wc -l <<<"$paid")" -eq 1 ] && [ -n "$paid" ] && [ "$paid" -gt 0 ] || fail "not one payment in the timeline: '$paid'"
revenue=$(sed -n 's/^revenue //p' <<<"$told")
today=$(sed -n 's/^today //p' <<<"$told")
[ "$revenue" = "\$$paid.00" ] || fail "the result panel shows revenue '$revenue' for a payment of \$$paid"
[ "$today" = 1 ] || fail "the result panel shows '$today' fares today, not 1"
echo "   the trace: every step in order; paid \$$paid; the result panel: today $today, revenue $revenue"

# ---- P pauses and goes on
frames() { grep -c '^play ' "$trace"; }
# Waits until the frame count has stood still for a second (it does within
# a frame of the pause being seen); fails after 30 s.
settled() {
  local before after
  for _ in $(seq 30); do
    before=$(frames)
    sleep 1
    after=$(frames)
    [ "$before" = "$after" ] && return 0
  done
  return 1
}
xdotool key p
settled || fail "frames go on being played after P"
paused_at=$(frames)
ffmpeg -nostdin -loglevel error -y -f x11grab -draw_mouse 0 -video_size 1280x720 -i "$grab" -frames:v 1 "$out/shots/paused.png"
notice=$(pixels_of "$out/shots/paused.png" 340 320 600 80 235 235 235)
[ "$notice" -ge "$least_pixels" ] || fail "the pause notice is not on the screen ($notice pixels of its colour)"
sleep 2
[ "$(frames)" = "$paused_at" ] || fail "frames were played while paused"
xdotool key p
for _ in $(seq 300); do [ "$(frames)" -gt "$paused_at" ] && break; sleep 0.1; done
[ "$(frames)" -gt "$paused_at" ] || fail "the game did not go on after P"
echo "   P paused the game at frame $paused_at with the notice on screen, and P went on"

# ---- Esc closes the window and the game
xdotool key Escape
status=0
timeout 60 tail --pid="$play" -f /dev/null || fail "the window did not close on Esc"
wait "$play" || status=$?
play=
[ "$status" -eq 0 ] || fail "tools/play.sh exited with $status after Esc"
grep -E '^voruvoz-play: [0-9]+ frames played' "$log" || fail "the play window did not say what it played"

echo "   a fare played by the keys alone in $driven s; screenshots in $out/shots"
echo "== the play window's bench ($bench_seconds s, keys pressed by the program itself)"
"$root/dist/voruvoz-play" --seed "$seed" --bench "$bench_seconds" || fail "the bench failed"
echo "play: done in $((SECONDS - started)) s"
