#!/usr/bin/env bash
# Runs a test program under a private headless Weston compositor, with Qt's Wayland platform:
#   bash run-under-weston.sh PROGRAM [ARG...]
set -euo pipefail
work=$(mktemp -d /tmp/qln-weston.XXXXXX)
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -m 700 -p "$XDG_RUNTIME_DIR" && mkdir -p "$HOME"
wpid=
cleanup() {
  [ -n "$wpid" ] && kill "$wpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
socket=wl-qln
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
wpid=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  kill -0 "$wpid" 2>/dev/null || { cat "$work/weston.log"; echo "weston did not start"; exit 1; }
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log"; echo "weston's socket never appeared"; exit 1; }
# Under LeakSanitizer the Wayland client's allocations are known only from a full stack: the quick
# unwinder loses them in its libraries, which have no frame pointers.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@"
