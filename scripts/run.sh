#!/usr/bin/env bash
# Builds Quillon and starts it; arguments go on to the program (a picture to open: run.sh FILE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLN_BUILD_TESTS=OFF -DQLN_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build"
# Started from the caller's folder, so a relative FILE names what the caller meant.
exec "$root/build/qln" "$@"
