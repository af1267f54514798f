#!/usr/bin/env bash
# The main command, natively: `tools/demo.sh --native` must play every kind
# of fare and draw a 1280x720 picture of every screen state, and the overview.
# Its pictures go to build/demo-check, its output to build/demo-check.log.
#   check_native_demo.sh <repo root>
set -euo pipefail
root=$(cd "$1" && pwd)
out=$root/build/demo-check
log=$out.log
readonly states=(job-idle-no-panel looking-for-passengers pick-up-the-passenger sound-the-horn wait
                 go-to-destination stop fare-completed fare-lost)
readonly least_paid_fares=3

fail() {
  echo "native demo: $*" >&2
  echo "the end of its output ($log):" >&2
  tail -n 25 "$log" >&2
  exit 1
}

# The PNG signature, then the width and height from the IHDR chunk.
is_png() { [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; }
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

rm -rf "$out"
mkdir -p "$out"
status=0
bash "$root/tools/demo.sh" --native --out "$out" >"$log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "tools/demo.sh --native exited with $status"
grep -q 'the day played every kind of fare' "$log" || fail "the demo did not say it played every kind of fare"

fares=$(grep -E '^Fares: ' "$log" || true)
pattern='^Fares: ([0-9]+) paid \(with a tip: yes, with a companion: yes\); lost: yes; ride abandoned: yes; '
pattern+='job quit: yes$'
[[ $fares =~ $pattern ]] || fail "not every kind of fare: '$fares'"
paid=${BASH_REMATCH[1]}
[ "$paid" -ge "$least_paid_fares" ] || fail "$paid paid fares, at least $least_paid_fares expected"

pictures=("$out"/[0-9]*-*.png)
[ -e "${pictures[0]}" ] || fail "no screen pictures in $out"
for state in "${states[@]}"; do
  compgen -G "$out/[0-9]*-$state.png" >/dev/null || fail "no picture of the '$state' screen"
done
for picture in "${pictures[@]}" "$out/day-overview.png"; do
  [ -s "$picture" ] && is_png "$picture" || fail "$picture is not a PNG"
done
for picture in "${pictures[@]}"; do
  size=$(png_size "$picture")
  [ "$size" = 1280x720 ] || fail "$picture is $size, not 1280x720"
done
told=$(grep -oE 'voruvoz-render: [0-9]+ screen pictures' "$log" | grep -oE '[0-9]+' || true)
[ "$told" = "${#pictures[@]}" ] || fail "${#pictures[@]} pictures written, the renderer told of '$told'"

echo "native demo: $paid paid fares and every other kind;" \
     "${#pictures[@]} screen pictures of ${#states[@]} states and the overview in build/demo-check"
