# Starts that must not be held or blown up by what lies around them: a named pipe and links to
# /dev/zero in the recovery folder leave the window on the screen within 2 s, reported and untouched,
# and SIGTERM still ends the program; an unknown option is answered with or without a display.
set -euo pipefail
build=$(cd "$1" && pwd)
# A display of its own, so that no other test's window is taken for this one's.
if [ -z "${QLN_HOSTILE_DISPLAY:-}" ]; then
  export QLN_HOSTILE_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash "$0" "$@"
fi
work=$(mktemp -d /tmp/qln-hostile.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/run HOME=$work/home XDG_STATE_HOME=$work/state QLN_NO_SOUND_DEVICE_OK=1
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME" "$XDG_STATE_HOME/quillon"
cp "$build/qln" "$work/qln"
printf '[SETTINGS]\nSTARTUP TIPS=0\n' >"$work/qln.INI"
fail() {
  echo "FAIL: $*"
  ls -la "$XDG_STATE_HOME/quillon" 2>/dev/null || true
  cat "$work/qln.log" 2>/dev/null || true
  exit 1
}

# An unknown option: the message and the usage, exit 2, whether a display is there or not.
for display in none "$DISPLAY"; do
  status=0
  if [ "$display" = none ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$work/qln" --bogus >"$work/out" 2>"$work/err" || status=$?
  else
    "$work/qln" --bogus >"$work/out" 2>"$work/err" || status=$?
  fi
  [ "$status" = 2 ] || fail "qln --bogus (display $display) exited $status: $(cat "$work/err")"
  [ "$(head -n1 "$work/err")" = "qln: unknown option --bogus" ] || fail "qln --bogus said: $(cat "$work/err")"
  grep -q '^Usage: qln' "$work/err" || fail "qln --bogus printed no usage"
  [ ! -s "$work/out" ] || fail "qln --bogus wrote to standard output"
done
# Qt's own options still reach Qt.
status=0
"$work/qln" -style fusion -bogus 2>"$work/err" || status=$?
[ "$status" = 2 ] && grep -q '^qln: unknown option -bogus$' "$work/err" || fail "Qt's option with its value was not skipped"

# The recovery folder: a pipe as the pixels beside an empty recovery file, links to /dev/zero as a
# recovery file and as the pixels beside another.
state=$XDG_STATE_HOME/quillon
: >"$state/recovery-1-aaaa.qlnrecovery"
mkfifo "$state/recovery-1-aaaa.qlnpixels"
ln -s /dev/zero "$state/recovery-2-bbbb.qlnrecovery"
: >"$state/recovery-3-cccc.qlnrecovery"
ln -s /dev/zero "$state/recovery-3-cccc.qlnpixels"
mkfifo "$state/recovery-4-dddd.qlnrecovery"

start=$(date +%s%N)
(cd "$work" && exec ./qln >"$work/qln.log" 2>&1) &
pid=$!
win=
for _ in $(seq 40); do
  win=$(xdotool search --onlyvisible --name '^QLN' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.05
done
shown_ms=$((($(date +%s%N) - start) / 1000000))
[ -n "$win" ] || fail "the main window did not reach the screen within 2 s"
echo "main window on the screen after $shown_ms ms"
box=
for _ in $(seq 40); do
  box=$(xdotool search --onlyvisible --name '^Quillon$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || fail "no start-up message about the recovery folder"
[ "$(xdotool search --onlyvisible --name '^Quillon$' 2>/dev/null | wc -l)" = 1 ] || fail "more than one message"
peak_kb=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
[ "$peak_kb" -lt 400000 ] || fail "the start read ${peak_kb} kB into memory"

kill -TERM "$pid"
status=0
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end the program with the message open"
wait "$pid" || status=$?
pid=
[ "$status" = 143 ] || fail "SIGTERM should end the program with 143, got $status"

# What is no ordinary file is where it was; the empty files went into the damaged folder.
[ -p "$state/recovery-1-aaaa.qlnpixels" ] || fail "the pipe was touched"
[ -p "$state/recovery-4-dddd.qlnrecovery" ] || fail "the pipe under a recovery name was touched"
[ -L "$state/recovery-2-bbbb.qlnrecovery" ] && [ -L "$state/recovery-3-cccc.qlnpixels" ] || fail "a link was touched"
[ -f "$state/damaged/recovery-1-aaaa.qlnrecovery" ] && [ -f "$state/damaged/recovery-3-cccc.qlnrecovery" ] ||
  fail "the unreadable recovery files were not moved aside"
echo "hostile start: ok"
