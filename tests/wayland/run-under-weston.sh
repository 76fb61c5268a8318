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
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@"
