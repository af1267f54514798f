# Drives one fare of the taxi job in the play window, as a player at the
# keyboard would, going by the job's own trace as the game writes it: the
# taxi, the route markers and the lines the job drew in each played frame.
# Presses keys with xdotool (to the focused window) and takes a screenshot
# with ffmpeg when a new step shows. Before the job starts it gets out of the
# taxi with F and back in. Each press is held as a hand holds it, in game
# time as the trace tells it: E and F a tap of 80 to 250 ms, now and then
# (one press in eight) 1 to 4 s, the horn 0.2 to 2 s; the lengths are drawn
# from `seed`.
#
#   tail -F TRACE | awk -v grab=DISPLAY+X,Y -v shots=DIR -v steps=FILE -v seed=N -f drive_fare.awk
#
# Writes a line per step to `steps`: number, picture, game ms, the line shown
# and where and in which colour it was drawn (x y scale-y r g b). Exits 0 once
# the fare is paid, 1 when it is lost or the taxi is left behind.

BEGIN {
  hints["Looking for passengers"] = 1
  hints["Pick up the passenger"] = 1
  hints["Sound the horn"] = 1
  hints["Wait..."] = 1
  hints["Go to destination"] = 1
  hints["Stop"] = 1
  hints["Get back on the car"] = 1
  hints["Fare completed!"] = 1
  hints["Fare lost :("] = 1
  phase = "leave"
  shown = ""
  taken = 0
  pi = atan2(0, -1)
  srand(seed)
}

function between(shortest, longest) { return shortest + int(rand() * (longest - shortest + 1)) }

# The key goes down now and comes up once the game time has passed its hold
# (letGo); a key still down is not pressed again.
function press(key,    holdMs) {
  if (key in pressed) return
  if (key == "h") holdMs = between(200, 2000)
  else if (rand() < 1 / 8) holdMs = between(1000, 4000)
  else holdMs = between(80, 250)
  system("xdotool keydown --delay 0 " key)
  pressed[key] = ms + holdMs
}

function letGo(    k) {
  for (k in pressed) if (ms >= pressed[k]) { system("xdotool keyup --delay 0 " k); delete pressed[k] }
}

# Holds exactly the keys named (space separated), letting go of the others.
function hold(keys,    wanted, n, i, k, found) {
  n = split(keys, wanted, " ")
  for (k in held) {
    found = 0
    for (i = 1; i <= n; i++) if (wanted[i] == k) found = 1
    if (!found) { system("xdotool keyup --delay 0 " k); delete held[k] }
  }
  for (i = 1; i <= n; i++) {
    if (!(wanted[i] in held)) { system("xdotool keydown --delay 0 " wanted[i]); held[wanted[i]] = 1 }
  }
}

function screenshot(name,    file) {
  taken++
  file = sprintf("%s/%d-%s.png", shots, taken, name)
  system("ffmpeg -nostdin -loglevel error -y -f x11grab -draw_mouse 0 -video_size 1280x720 -i " grab " -frames:v 1 " file)
  printf "%d %s %d %s|%s %s %s %s %s %s\n", taken, file, ms, line, lx, ly, lsy, lr, lg, lb >> steps
  fflush(steps)
}

# The keys that take the taxi to (x, y) and stop it within `within` metres:
# the wheel turned towards it, the speed falling as it nears.
function towards(x, y, within,    dx, dy, d, wanted, heading, off, keys) {
  dx = x - tx; dy = y - ty
  d = sqrt(dx * dx + dy * dy)
  wanted = d <= within ? 0 : (d - within) / 2 + 2
  if (wanted > 22) wanted = 22
  keys = ""
  if (tv < wanted - 0.5) keys = "Up"
  if (tv > wanted + 0.5 || (wanted == 0 && tv > 0)) keys = "Down"
  heading = atan2(-dx, dy) * 180 / pi
  off = heading - th
  while (off > 180) off -= 360
  while (off <= -180) off += 360
  if (d > within && off > 3) keys = keys " Left"
  if (d > within && off < -3) keys = keys " Right"
  hold(keys)
}

$1 == "play" { ms = $2; drew = 0; kept = 0; onFoot = 0; passenger = 0; destination = 0; frameLine = "" }
$1 == "taxi" { tx = $2; ty = $3; th = $4; tv = $5 }
$1 == "player" { onFoot = 1 }
$1 == "marker" && $5 == 1 && $6 != 0 { passenger = 1; px = $2; py = $3 }
$1 == "marker" && $5 == 1 && $6 == 0 { destination = 1; qx = $2; qy = $3 }
$1 == "rect" { if (!drew) { title = 0; frameLine = "" } drew = 1 }
$1 == "keep" { kept = 1 }
$1 == "text" {
  if (!drew) { title = 0; frameLine = "" }
  drew = 1
  text = $0
  for (i = 1; i <= 9; i++) text = substr(text, index(text, " ") + 1)
  if (text == "Revi Voruvoz") title = 1
  if (text in hints) { frameLine = text; fx = $2; fy = $3; fsy = $5; fr = $6; fg = $7; fb = $8 }
}
$1 == "end" {
  if (!drew && !kept) { title = 0; line = "" }
  if (drew) { line = frameLine; lx = fx; ly = fy; lsy = fsy; lr = fr; lg = fg; lb = fb }
  letGo()
  act()
}

function act() {
  if (phase == "leave") {
    if (!title && !onFoot) { press("f"); phase = "out" }
    return
  }
  if (phase == "out") {
    if (onFoot && !("f" in pressed)) { screenshot("on-foot"); press("f"); phase = "in" }
    return
  }
  if (phase == "in") {
    if (!onFoot) { press("e"); phase = "job"; pressedAt = ms }
    return
  }
  if (line != shown && line != "") {
    shown = line
    name = tolower(line)
    gsub(/[^a-z]+/, "-", name)
    sub(/-$/, "", name)
    if (line != "Sound the horn") screenshot(name)
  }
  if (line == "") {
    if (!title && ms - pressedAt > 1000) { press("e"); pressedAt = ms }  # the press went unseen: again
  } else if (line == "Looking for passengers") {
    hold(tv < 6 ? "Up" : "")
  } else if (line == "Pick up the passenger") {
    if (passenger) towards(px, py, 12); else hold("Down")
  } else if (line == "Sound the horn") {
    if (tv > 0) { hold("Down"); return }
    hold("")
    if (!horned) { screenshot("sound-the-horn"); horned = 1; hornAt = -1000000 }
    if (ms - hornAt > 1000) { press("h"); hornAt = ms }
  } else if (line == "Go to destination") {
    if (destination) towards(qx, qy, 30); else hold("Down")
  } else if (line == "Fare completed!") {
    hold("")
    exit 0
  } else if (line == "Fare lost :(" || line == "Get back on the car") {
    hold("")
    printf "drive_fare: the job showed \"%s\" at %d ms\n", line, ms > "/dev/stderr"
    exit 1
  } else {
    hold(tv > 0 ? "Down" : "")  # "Wait...", "Stop"
  }
}
