# Shared by the scripts that run the real program in a session of its own: a private home, state and
# runtime folder under $work (set by the caller), a copy of the program there, cleanup on exit, and
# helpers to report a failure and to find a window. Sourced after $build and $work are set.
pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/run HOME=$work/home XDG_STATE_HOME=$work/state QLN_NO_SOUND_DEVICE_OK=1
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
cp "$build/qln" "$work/qln"
fail() {
  echo "FAIL: $*"
  ls -la "$work" "$XDG_STATE_HOME/quillon" 2>/dev/null || true
  cat "$work/qln.log" 2>/dev/null || true
  exit 1
}
window() { # title regex -> id of a visible window, waiting up to 5 s
  local w=
  for _ in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
