# Reads a recorded draw trace of a game played by hand and tells what the job
# showed: each new hint or result line in the order shown ("line <text>"),
# the result panel's values the first time it showed ("today <value>",
# "revenue <value>") and every payment the timeline tells ("paid <dollars>").
#
#   awk -f read_fare.awk TRACE

function textOf(record,    i) {
  for (i = 1; i <= 9; i++) record = substr(record, index(record, " ") + 1)
  return record
}

BEGIN {
  split("Looking for passengers|Pick up the passenger|Sound the horn|Wait...|Go to destination|Stop|" \
        "Get back on the car|Fare completed!|Fare lost :(", names, "|")
  for (i in names) lines[names[i]] = 1
}

$1 == "event" && $3 == "payment" { amount = $5; sub(/^\$/, "", amount); sub(/:$/, "", amount); print "paid " amount }
$1 == "play" { drew = 0; kept = 0 }
$1 == "keep" { kept = 1 }
$1 == "rect" || $1 == "text" {
  if (!drew) { n = 0 }
  drew = 1
}
$1 == "text" { texts[++n] = textOf($0) }
$1 == "end" {
  if (!drew && !kept) n = 0
  line = ""
  for (i = 1; i <= n; i++) if (texts[i] in lines) line = texts[i]
  if (line != "" && line != last) print "line " line
  if (line != "") last = line
  if (line == "Fare completed!" && !panelTold) {
    for (i = 1; i < n; i++) {
      if (texts[i] == "today:") print "today " texts[i + 1]
      if (texts[i] == "revenue:") print "revenue " texts[i + 1]
    }
    panelTold = 1
  }
}
