# The real program ended by SIGTERM with points unsaved: the settings file stays as it was, and the next
# start offers the points, before the tips, and brings back the same marked picture.
set -euo pipefail
build=$(cd "$1" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash "$0" "$@"
fi
work=$(mktemp -d /tmp/qln-recovery.XXXXXX)
# shellcheck source=session_common.sh
source "$(dirname "$0")/session_common.sh"
type_into() { # dialog title, text: types a file name into a save dialog and accepts it
  window "^$1\$" >/dev/null || fail "no dialog $1"
  sleep 0.4
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 15 "$2"
  xdotool key --clearmodifiers Return
  sleep 0.5
}
recovery_files() { ls "$XDG_STATE_HOME/quillon"/*.qlnrecovery 2>/dev/null | wc -l; }

ini=$'[SETTINGS]\nSTARTUP TIPS=0\nCURSOR=2\n'
printf '%s' "$ini" >"$work/qln.INI"
(cd "$work" && exec ./qln >"$work/qln.log" 2>&1) &
pid=$!
win=$(window '^QLN') || fail "the main window never showed"
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
for at in "300 300" "305 302" "420 260"; do
  set -- $at
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
  sleep 0.2
done
# Only the marked picture is saved (the coordinate dialog is cancelled), so the points stay unsaved.
xdotool key --clearmodifiers ctrl+s
window '^Save Coordinate File$' >/dev/null || fail "no coordinate dialog"
sleep 0.4
xdotool key --clearmodifiers Escape
type_into 'Save Image File' "$work/before.bmp"
[ -s "$work/before.bmp" ] || fail "the picture was not saved"
sleep 1.5
[ "$(recovery_files)" = 1 ] || fail "no recovery file while points are unsaved"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 143 ] || fail "SIGTERM should end the program with 143, got $status"
cmp -s <(printf '%s' "$ini") "$work/qln.INI" || fail "the settings file changed"
[ "$(recovery_files)" = 1 ] || fail "the recovery file did not outlive the program"

# The next start, with the tips on: the question comes first, the tips after it.
printf '[SETTINGS]\nSTARTUP TIPS=1\n' >"$work/qln.INI"
(cd "$work" && exec ./qln >"$work/qln.log" 2>&1) &
pid=$!
question=$(window '^Confirm$') || fail "no restore question at start"
xdotool search --onlyvisible --name '^Tips$' >/dev/null 2>&1 && fail "the tips came before the question"
xdotool windowactivate --sync "$question" 2>/dev/null || true
xdotool key --clearmodifiers Return
tips=$(window '^Tips$') || fail "no tips after the question"
xdotool windowactivate --sync "$tips" 2>/dev/null || true
xdotool key --clearmodifiers Escape
sleep 0.5
win=$(window '^QLN') || fail "no main window"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+s
type_into 'Save Coordinate File' "$work/after.txt"
type_into 'Save Image File' "$work/after.bmp"
cmp -s "$work/before.bmp" "$work/after.bmp" || fail "the restored picture differs from the one before"
[ "$(wc -l <"$work/after.txt")" = 3 ] || fail "the restored list should hold 3 points"
[ "$(recovery_files)" = 0 ] || fail "saved points left a recovery file"

xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers alt+f
sleep 0.4
xdotool key x
sleep 0.4
xdotool key --clearmodifiers n
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "File, Exit did not end the program"
wait "$pid" || fail "the program failed on exit"
pid=
[ "$(recovery_files)" = 0 ] || fail "a recovery file outlived a closed window"
echo "recovery after SIGTERM: ok"
