# The real program run by an ordinary user from a folder that user cannot write to, holding files the
# user may write (a shared install): the settings file and a coordinate file are written in place.
# Root writes into any folder, so the program runs as "nobody".
set -euo pipefail
build=$(cd "$1" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash "$0" "$@"
fi
if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
  echo "SKIP: needs root and setpriv to run the program as another user"
  exit 0
fi
work=$(mktemp -d /tmp/qln-readonly.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
shared=$work/shared            # root's, mode 0755: nobody may not create files here
home=$work/home
mkdir -p "$shared" "$home/run"
chmod 700 "$home/run"
chown -R 65534:65534 "$home"
cp "$build/qln" "$shared/qln"
printf '; shared settings\n[SETTINGS]\nSTARTUP TIPS=0\nCURSOR=3\n' >"$shared/qln.INI"
printf 'old coordinates\n' >"$shared/points.txt"
chown 65534:65534 "$shared/qln.INI" "$shared/points.txt"
ini_inode=$(stat -c %i "$shared/qln.INI")

fail() {
  echo "FAIL: $*"
  echo "--- qln.INI"; cat "$shared/qln.INI" || true
  echo "--- points.txt"; cat "$shared/points.txt" || true
  echo "--- log"; cat "$work/qln.log" || true
  exit 1
}
# Nobody may not write the folder, or this test proves nothing.
if setpriv --reuid=65534 --regid=65534 --clear-groups touch "$shared/probe" 2>/dev/null; then
  fail "the folder is writable for nobody"
fi

setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$home" XDG_RUNTIME_DIR="$home/run" \
  XDG_STATE_HOME="$home/state" QLN_NO_SOUND_DEVICE_OK=1 "$shared/qln" >"$work/qln.log" 2>&1 &
pid=$!
win=
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name '^QLN' 2>/dev/null | head -n1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "the main window never showed"
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
eval "$(xdotool getwindowgeometry --shell "$win")"
# One point on the picture, then File Save: the coordinate dialog gets the file's name, the image dialog
# is cancelled.
xdotool mousemove --sync $((X + 500)) $((Y + 400)) click 1
sleep 0.5
xdotool key --clearmodifiers ctrl+s
dialog=
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --name '^Save Coordinate File$' 2>/dev/null | head -n1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no coordinate save dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$shared/points.txt"
xdotool key --clearmodifiers Return
# The file is there already and this document did not write it: the replace question, answered Yes.
confirm=
for _ in $(seq 50); do
  confirm=$(xdotool search --onlyvisible --name '^Confirm$' 2>/dev/null | head -n1 || true)
  [ -n "$confirm" ] && break
  sleep 0.1
done
[ -n "$confirm" ] || fail "no question before replacing points.txt"
sleep 0.3
xdotool key --clearmodifiers y
picture=
for _ in $(seq 50); do
  picture=$(xdotool search --onlyvisible --name '^Save Image File$' 2>/dev/null | head -n1 || true)
  [ -n "$picture" ] && break
  sleep 0.1
done
[ -n "$picture" ] || fail "no image save dialog after the coordinate file was written"
sleep 0.3
xdotool key --clearmodifiers Escape
sleep 0.5
grep -Eqx '[0-9]+ [0-9]+ 0' "$shared/points.txt" || fail "the coordinate file was not written in place"
[ "$(wc -l <"$shared/points.txt")" = 1 ] || fail "the coordinate file should hold one point"

# Exit; the points are on disk, so "No" to the question, and the settings file is written.
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
sleep 0.5
xdotool key --clearmodifiers n
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "File, Exit did not end the program"
wait "$pid" || fail "the program failed on exit"
pid=
ini=$(cat "$shared/qln.INI")
grep -qxF '; shared settings' <<<"$ini" || fail "the user's own line is gone"
grep -qx 'MAXIMIZED=1' <<<"$ini" || fail "the settings were not written"
grep -qi '^cursor=3$' <<<"$ini" || fail "the cursor key was lost"
[ "$(stat -c %i "$shared/qln.INI")" = "$ini_inode" ] || fail "the settings file was replaced, not written in place"
[ -z "$(ls -A "$shared" | grep -v -x -e qln -e qln.INI -e points.txt)" ] || fail "stray files: $(ls -A "$shared")"
echo "read-only folder: ok"
