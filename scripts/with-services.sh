#!/usr/bin/env bash
# Runs a command with the services the window tests need, all private to this run: an X display (Xvfb)
# with a window manager, and a PulseAudio server with a null sink. Several runs can go on side by side.
#   bash scripts/with-services.sh COMMAND [ARG...]
set -euo pipefail
work=$(mktemp -d /tmp/qln-services.XXXXXX)
export HOME=$work/home XDG_RUNTIME_DIR=$work/run PULSE_RUNTIME_PATH=$work/pulse
mkdir -p "$HOME" && mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$PULSE_RUNTIME_PATH"

pids=()
cleanup() {
  [ -f "$PULSE_RUNTIME_PATH/pid" ] && kill "$(cat "$PULSE_RUNTIME_PATH/pid")" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
openbox >"$work/wm.log" 2>&1 &
pids+=($!)

pulseaudio -D --exit-idle-time=-1 -n \
  --load="module-null-sink sink_name=ci_sink norewinds=1" \
  --load=module-native-protocol-unix >"$work/pulse.log" 2>&1 || echo "note: PulseAudio did not start; sound tests will fail"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

"$@"
