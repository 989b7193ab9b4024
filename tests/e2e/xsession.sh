# What the end-to-end runs share: a virtual X display of their own, the program started and watched,
# and waits for the program and the server to be done with their input. Sourced by the runs, after
# they set exe and checked their tools; each step waits for what it needs, never a fixed time.

# How long one step may take on a busy machine before the run gives up on it, in seconds.
limit=120
unset QT_QPA_PLATFORM
work=$(mktemp -d)
pid='' xvfb='' wm='' shown='' status=0 how=''
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
# Says why the run stops, with what the X server said, and stops it.
fail() {
  echo "$*" >&2
  [ ! -s "$work/xvfb.log" ] || sed 's/^/X server: /' "$work/xvfb.log" >&2
  exit 1
}

# True while the process lives (a process that ended and is not yet reaped does not).
running() {
  local line
  read -r line 2>/dev/null <"/proc/$1/stat" || return 1
  line=${line##*) }
  [[ $line != [ZX]* ]]
}
# True when no thread of the processes runs, waits for a processor or waits for the disk.
quiet() {
  local p stat line
  for p in "$@"; do
    for stat in /proc/"$p"/task/*/stat; do
      read -r line 2>/dev/null <"$stat" || continue
      line=${line##*) }
      [[ $line != [RD]* ]] || return 1
    done
  done
}
# Reaps the program, which has ended: $status is its exit status, $how says it in words.
reap() {
  status=0
  wait "$pid" || status=$?
  pid=''
  how="exit status $status"
  ((status <= 128)) || how="signal SIG$(kill -l $((status - 128)))"
}
# Fails when the X server or the program ended by itself, saying which and how.
alive() {
  running "$xvfb" || fail "the X server ended unexpectedly"
  if [ -n "$pid" ] && ! running "$pid"; then
    reap
    fail "qbxconf ended unexpectedly ($how)"
  fi
}
# Waits until the program, the X server and the window manager (when one runs) have done all the
# input so far asked for: quiet at several looks in a row (a caret's blink wakes the program now and then, and only for a moment).
settle() {
  local calm=0 end=$((SECONDS + limit))
  while ((calm < 4)); do
    alive
    ((SECONDS < end)) || fail "qbxconf or the X server still busy after $limit s"
    if quiet "$xvfb" ${wm:+"$wm"} ${pid:+"$pid"}; then calm=$((calm + 1)); else calm=0; fi
    sleep 0.05
  done
}

# start_x width height: a display of its own, of that size. The server takes a free number and
# writes it to descriptor 3 once it takes connections, so two runs that start together never share one (xvfb-run -a can pick the number
# another server is just taking). Only holders of this run's cookie may connect; the server reads
# every entry of its file, whatever display the entry names. By default the server resets when its
# last client leaves, and drops a client that connects meanwhile: each xdotool call is a client that
# comes and goes while qbxconf connects, so the server never resets here.
start_x() {
  local display end
  cookie=$(mcookie)
  : >"$work/server-auth"
  xauth -q -f "$work/server-auth" add :0 . "$cookie"
  Xvfb -displayfd 3 -auth "$work/server-auth" -nolisten tcp -noreset -screen 0 "$1x$2x24" \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  end=$((SECONDS + limit))
  until IFS= read -r display 2>/dev/null <"$work/display"; do
    running "$xvfb" || fail "the X server did not start"
    ((SECONDS < end)) || fail "the X server did not start within $limit s"
    sleep 0.1
  done
  export DISPLAY=:$display XAUTHORITY=$work/Xauthority
  : >"$XAUTHORITY"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
}
# Puts the first shown window whose name matches in $shown; false when none shows within the
# limit. The run stops at once, naming the cause, when the program or the X server ended (run in
# this shell, not in $(...), so that it can).
shown_window() {
  local w end=$((SECONDS + limit))
  while ((SECONDS < end)); do
    alive
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { shown=$w; return 0; }
    sleep 0.1
  done
  return 1
}

# Closes the message boxes of plug-in files this bare installation lacks, one after another, until
# none has shown for a second: a box a busy machine raises after the program went quiet is closed
# too. A command given is run first with the first box's window.
dismiss_errors() {
  local e first=${1:-} none=0
  for _ in $(seq 200); do
    e=$(xdotool search --onlyvisible --name "^Ошибка$" 2>/dev/null | head -1 || true)
    if [ -z "$e" ]; then
      none=$((none + 1))
      ((none < 10)) || return 0
      sleep 0.1
      continue
    fi
    none=0
    [ -z "$first" ] || { "$first" "$e"; first=''; }
    xdotool windowfocus "$e" key Return
    settle
  done
  fail "message boxes keep coming"
}
