# Time limits for the programs the scripts start, sourced by them:
#
#   within SECONDS COMMAND [ARGUMENTS...]
#
# runs the command in a session of its own. When it runs past SECONDS, every
# process of that session (whatever the command started, however deep, unless
# it left the session) is sent SIGTERM, then SIGKILL ten seconds later, and
# within returns 124, as coreutils' timeout does; otherwise it returns the
# command's own status. A whole session, not a process group: a program
# started inside it that makes a group of its own (timeout, a test runner) is
# ended with the rest. The command must be a program, not a shell function.
#
# When the script is stopped (SIGINT or SIGTERM) while it waits, the session
# is ended too, so that nothing it started goes on without it; the script's
# own traps for those signals are put back afterwards.

# The session within is waiting for, if any.
within_session=
# A folder where within keeps an empty file named by each session's id while
# the session runs, for a script whose commands run side by side to end them
# all when it is stopped (optional).
within_record=${within_record:-}

# Every process whose session is $1, read from /proc (procps may be missing on
# a fresh machine): a process's stat is "pid (name) state ppid pgrp session
# ...", and the name may hold spaces and parentheses.
session_members() {
  local stat line fields
  for stat in /proc/[0-9]*/stat; do
    { read -r line <"$stat"; } 2>/dev/null || continue
    read -r -a fields <<<"${line##*) }"
    [ "${fields[3]:-}" = "$1" ] && printf '%s\n' "${line%% *}"
  done
  return 0
}

# Ends session $1: SIGTERM, and SIGKILL to what is left ten seconds later.
end_session() {
  local members
  members=$(session_members "$1")
  [ -n "$members" ] || return 0
  # shellcheck disable=SC2086 # one pid a word
  kill -s TERM $members 2>/dev/null || true
  local since=$SECONDS
  while [ $((SECONDS - since)) -lt 10 ]; do
    sleep 1
    members=$(session_members "$1")
    [ -n "$members" ] || return 0
  done
  # shellcheck disable=SC2086
  kill -s KILL $members 2>/dev/null || true
}

within() {
  local limit=$1 since=$SECONDS pid status=0 old_term old_int
  shift
  old_term=$(trap -p TERM) old_int=$(trap -p INT)
  # A child of a script is never a process group leader (scripts run without
  # job control), so setsid makes it a session whose id is its pid, no fork.
  setsid "$@" &
  pid=$!
  within_session=$pid
  [ -z "$within_record" ] || : >"$within_record/$pid"
  trap 'end_session "$within_session"; exit 143' TERM
  trap 'end_session "$within_session"; exit 130' INT
  while kill -0 "$pid" 2>/dev/null; do
    if [ $((SECONDS - since)) -ge "$limit" ]; then
      end_session "$pid"
      wait "$pid" 2>/dev/null || true
      status=124
      break
    fi
    sleep 1
  done
  [ "$status" -eq 124 ] || wait "$pid" || status=$?
  eval "${old_term:-trap - TERM}"
  eval "${old_int:-trap - INT}"
  [ -z "$within_record" ] || rm -f "$within_record/$pid"
  within_session=
  return "$status"
}
