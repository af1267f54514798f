#!/usr/bin/env bash
# The documents hold together: every relative link and picture in the
# README, the changelog and docs/*.md names a file or folder of the tree,
# and every #anchor names a heading of the document it points into (as
# GitHub makes anchors: lower case, punctuation dropped, spaces as hyphens).
# Every path in backquotes there that names a file (with an extension) or a
# folder (ending in /) is in the tree, from its root, a wing (as an include
# names it: `taxi/trip.h` is product/taxi/trip.h) or the page's own folder
# (what builds and runs make, under build/, dist/ and out/, and patterns such
# as <name> are left out), so that a recipe cannot name a file that has moved.
# The players' README.txt (docs/player-readme.txt) stays plain ASCII with
# Unix line endings and lines under 80 characters, and the README's preview
# and still picture under docs/media take at most 2 MB together.
# Prints every broken link or line and fails when there is one.
#   check_docs.sh <source root>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/wings.sh"
cd "$1"

failures=0
links=0
fail() {
  echo "$*"
  failures=$((failures + 1))
}

# The anchors of a markdown file's headings, one a line (fenced code left
# out).
anchors() {
  awk '/^```/ { fenced = !fenced; next } !fenced && /^#+ / { sub(/^#+ +/, ""); print }' "$1" |
    tr '[:upper:]' '[:lower:]' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}

docs=(README.md CHANGELOG.md docs/*.md)
for doc in "${docs[@]}"; do
  [ -f "$doc" ] || { fail "$doc: missing"; continue; }
  dir=$(dirname "$doc")
  while IFS=: read -r line target; do
    case "$target" in
      http://* | https://* | mailto:*) continue ;;
    esac
    links=$((links + 1))
    path=${target%%#*}
    anchor=
    [[ $target == *'#'* ]] && anchor=${target#*#}
    if [ -z "$path" ]; then
      file=$doc
    else
      file=$dir/$path
    fi
    if [ ! -e "$file" ]; then
      fail "$doc:$line: the link '$target' names no file"
      continue
    fi
    if [ -n "$anchor" ]; then
      if [[ $file != *.md ]] || ! anchors "$file" | grep -qxF -- "$anchor"; then
        fail "$doc:$line: the link '$target' names no heading of $file"
      fi
    fi
  done < <(grep -no '\]([^)[:space:]]*)' "$doc" | sed 's/:\](/:/; s/)$//')
done

in_a_wing() {
  local wing
  for wing in $wings; do [ -e "$wing/$1" ] && return 0; done
  return 1
}
paths=0
for doc in "${docs[@]}"; do
  dir=$(dirname "$doc")
  while IFS=: read -r line path; do
    case "$path" in
      *'<'* | build/* | dist/* | out/* | /*) continue ;;
    esac
    paths=$((paths + 1))
    [ -e "$path" ] || [ -e "$dir/$path" ] || in_a_wing "$path" ||
      fail "$doc:$line: \`$path\` names nothing in the tree"
  done < <(grep -no '`[A-Za-z0-9_./<>-]*/[A-Za-z0-9_.<>-]*`' "$doc" | tr -d '`' |
           grep -E '(/|\.(h|cpp|sh|md|txt|cmake|json|awk|py|in|png|gif|ld))$' || true)
done

player=docs/player-readme.txt
if [ ! -f "$player" ]; then
  fail "$player: missing"
else
  while IFS=: read -r line _; do
    fail "$player:$line: a character that is not printable ASCII"
  done < <(LC_ALL=C tr -d '\r' <"$player" | LC_ALL=C grep -n '[^ -~]' || true)
  if grep -q $'\r' "$player"; then
    fail "$player: Windows line endings in the repository (they are made when packaged)"
  fi
  while IFS=: read -r line length; do
    fail "$player:$line: $length characters, more than 79"
  done < <(awk 'length($0) >= 80 { print NR ":" length($0) }' "$player")
fi

media_bytes=0
for picture in docs/media/*; do
  [ -f "$picture" ] && media_bytes=$((media_bytes + $(stat -c %s "$picture")))
done
if [ "$media_bytes" -gt $((2 * 1024 * 1024)) ]; then
  fail "docs/media: $media_bytes bytes, more than 2 MB"
fi

if [ "$failures" -gt 0 ]; then
  echo "check_docs: $failures problem(s)"
  exit 1
fi
echo "check_docs: the $links links resolve, the $paths paths named exist; $player is plain ASCII with short lines; docs/media takes $((media_bytes / 1024)) KB"
