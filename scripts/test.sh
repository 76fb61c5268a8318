#!/usr/bin/env bash
# Builds Quillon and runs every test: the normal build, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of each fuzz harness. Starts its own X display and
# PulseAudio server (with a null sink) so the window, pointer and sound tests have real services.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh --test

jobs=$(nproc)
work=$(mktemp -d /tmp/qln-test.XXXXXX)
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
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
openbox >"$work/wm.log" 2>&1 &
pids+=($!)

pulseaudio -D --exit-idle-time=-1 -n \
  --load="module-null-sink sink_name=ci_sink norewinds=1" \
  --load=module-native-protocol-unix >"$work/pulse.log" 2>&1 || echo "note: PulseAudio did not start; sound tests will fail"
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

export QLN_REQUIRE_SOUND=1
echo "== build and test (RelWithDebInfo)"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQLN_SANITIZE=ON -DQLN_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz smoke run"
  bash scripts/fuzz.sh "${QLN_FUZZ_SECONDS:-30}"
fi
echo "== all tests passed"
