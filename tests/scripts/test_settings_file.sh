# The real program beside a hand-edited qln.INI: it honours the edits, keeps the user's own lines, writes
# the twelve keys when its window is closed, and leaves the file alone when it is ended otherwise, but for
# Open Recent, written as soon as a picture opens.
set -euo pipefail
build=$(cd "$1" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash "$0" "$@"
fi
work=$(mktemp -d /tmp/qln-settings.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/run HOME=$work/home QLN_NO_SOUND_DEVICE_OK=1
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
cp "$build/qln" "$work/qln"
fail() {
  echo "FAIL: $*"
  echo "--- qln.INI"
  cat "$work/qln.INI"
  exit 1
}

hand_edited=$'; my own notes\r\n[Colours]\r\nPOINT COLOR=7\r\n\r\n[settings]\r\ncursor = $0D\r\npoint color=0xFF00\r\nstartup tips=0\r\nsound=off\r\nmine=keep\r\n'
printf '%s' "$hand_edited" >"$work/qln.INI"

start() {
  (cd "$work" && exec ./qln "$@" >"$work/qln.log" 2>&1) &
  pid=$!
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid "$pid" --name '^QLN' 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && return 0
    sleep 0.1
  done
  fail "the main window never showed"
}

# Ended without closing its window: the file stays byte for byte as it was.
start
sleep 1
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
cmp -s <(printf '%s' "$hand_edited") "$work/qln.INI" || fail "a killed program changed the file"

# Closed through File, Exit: the file is written.
start
sleep 1
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "File, Exit did not end the program"
wait "$pid" || fail "the program failed on exit"
pid=

ini=$(tr -d '\r' <"$work/qln.INI")
for line in '; my own notes' '[Colours]' 'POINT COLOR=7' '[settings]' 'cursor = 13' 'point color=65280' \
  'startup tips=0' 'sound=1' 'mine=keep' 'MAXIMIZED=1' 'CURSOR' 'DIRECTORY='"$HOME"'/Documents' 'POINT STYLE=1' \
  'TIP NUMBER=1'; do
  if [ "$line" = CURSOR ]; then
    grep -qi '^cursor *=' <<<"$ini" || fail "no cursor key"
    continue
  fi
  grep -qxF -- "$line" <<<"$ini" || fail "missing line: $line"
done
# Each of the twelve keys exactly once in the program's section, in addition to the user's own.
section=$(sed -n '/^\[settings\]$/,$p' <<<"$ini")
for key in MAXIMIZED 'WINDOW TOP' 'WINDOW LEFT' 'WINDOW WIDTH' 'WINDOW HEIGHT' DIRECTORY CURSOR 'POINT STYLE' \
  'POINT COLOR' SOUND 'STARTUP TIPS' 'TIP NUMBER'; do
  n=$(grep -ci "^$key *=" <<<"$section" || true)
  [ "$n" = 1 ] || fail "$key appears $n times"
done
# Lines the program adds follow the file's own line breaks.
[ "$(grep -c $'\r$' "$work/qln.INI")" = "$(wc -l <"$work/qln.INI")" ] || fail "mixed line breaks"
# Killed after opening a picture: Open Recent and its folder are in the file, the rest as it was.
mkdir -p "$work/pics"
convert -size 20x10 xc:white "BMP3:$work/pics/p.bmp"
before=$(cat "$work/qln.INI")
start "$work/pics/p.bmp"
for _ in $(seq 50); do
  grep -q "^FILE1=$work/pics/p.bmp"$'\r$' "$work/qln.INI" && break
  sleep 0.1
done
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
grep -q "^FILE1=$work/pics/p.bmp"$'\r$' "$work/qln.INI" || fail "Open Recent was not written before the kill"
grep -q "^DIRECTORY=$work/pics"$'\r$' "$work/qln.INI" || fail "the picture's folder was not written before the kill"
[ "$(sed '/^\[RECENT PICTURES\]/,$d' "$work/qln.INI")" = "$before" ] ||
  fail "a killed program changed more than Open Recent"
echo "settings file: ok"
