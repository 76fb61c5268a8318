# The real program killed (SIGKILL, no handler runs) when its only unsaved change is the project notes
# on the blank page: the recovery file written a moment after the change brings the notes back at the
# next start, and a project saved then holds them.
set -euo pipefail
build=$(cd "$1" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash "$0" "$@"
fi
work=$(mktemp -d /tmp/qln-recovery-kill.XXXXXX)
# shellcheck source=session_common.sh
source "$(dirname "$0")/session_common.sh"
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true; }
recovery_files() { ls "$XDG_STATE_HOME/quillon"/*.qlnrecovery 2>/dev/null | wc -l; }

printf '[SETTINGS]\nSTARTUP TIPS=0\n' >"$work/qln.INI"
(cd "$work" && exec ./qln >"$work/qln.log" 2>&1) &
pid=$!
win=$(window '^QLN') || fail "the main window never showed"
sleep 1
activate "$win"
xdotool key --clearmodifiers alt+f
sleep 0.4
xdotool key t
notes=$(window '^Project Notes$') || fail "File, Project Notes did not open its dialog"
activate "$notes"
sleep 0.3
xdotool type --delay 15 "Killed session, Fig. 3"
xdotool key --clearmodifiers Return
sleep 0.3
xdotool search --onlyvisible --name '^Project Notes$' >/dev/null 2>&1 && fail "the notes dialog stayed open"
for _ in $(seq 30); do [ "$(recovery_files)" = 1 ] && break; sleep 0.1; done
[ "$(recovery_files)" = 1 ] || fail "no recovery file while the notes are unsaved"

kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ "$(recovery_files)" = 1 ] || fail "the recovery file did not outlive the kill"

(cd "$work" && exec ./qln >"$work/qln.log" 2>&1) &
pid=$!
question=$(window '^Confirm$') || fail "no restore question at start"
activate "$question"
xdotool key --clearmodifiers Return
sleep 0.5
win=$(window '^QLN') || fail "no main window"
activate "$win"
xdotool key --clearmodifiers ctrl+alt+s
window '^Save Project$' >/dev/null || fail "no project dialog"
sleep 0.4
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 15 "$work/after.qlnproj"
xdotool key --clearmodifiers Return
for _ in $(seq 50); do [ -s "$work/after.qlnproj" ] && break; sleep 0.1; done
[ -s "$work/after.qlnproj" ] || fail "the project was not saved"
python3 - "$work/after.qlnproj" <<'PY' || fail "the restored notes are not in the project"
import json, sys, zipfile
notes = json.loads(zipfile.ZipFile(sys.argv[1]).read("project.json"))["notes"]
sys.exit(0 if notes["source"] == "Killed session, Fig. 3" else 1)
PY
[ "$(recovery_files)" = 0 ] || fail "a saved project left a recovery file"

kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "recovery after SIGKILL: ok"
