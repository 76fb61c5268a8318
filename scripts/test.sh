#!/usr/bin/env bash
# Builds Quillon and runs every test: the normal build (GCC), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), and a short run of each fuzz harness. Starts its own X display and
# PulseAudio server (with a null sink) so the window, pointer and sound tests have real services.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -n "${QLN_SERVICES_UP:-}" ] || bash scripts/deps.sh --test

jobs=$(nproc)

# Everything below runs with a private X display and sound server.
if [ -z "${QLN_SERVICES_UP:-}" ]; then
  exec env QLN_SERVICES_UP=1 bash scripts/with-services.sh bash "$0" "$@"
fi

# Each step says how long the command has run, so a slow machine shows where its time goes.
step() { echo "== $1 ($SECONDS s so far)"; }

step "every C++ file in the project's clang-format style"
# The tracked files of a checkout; without git, every C++ file outside the build folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git -C "$root" ls-files '*.cpp' '*.h' '*.c' '*.cc')
else
  mapfile -t sources < <(find src tests bench fuzz resources -name '*.cpp' -o -name '*.h' -o -name '*.c')
fi
clang-format --dry-run --Werror "${sources[@]}"

export QLN_REQUIRE_SOUND=1
# Both builds link with lld and keep line tables only (-g1): file and line in every sanitizer report and
# backtrace, for a third less compile time than full debug information and half the link time.
linker=()
for kind in EXE SHARED MODULE; do linker+=("-DCMAKE_${kind}_LINKER_FLAGS=-fuse-ld=lld"); done

step "build and test (RelWithDebInfo)"
# The tests' common headers are precompiled (QLN_PCH=TESTS); the program and its libraries compile file by
# file, as users build them.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLN_WERROR=ON -DQLN_PCH=TESTS "${linker[@]}" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs"

step "build and test under AddressSanitizer and UndefinedBehaviorSanitizer (clang)"
# Clang builds this one: its own warnings and sanitizer checks join GCC's, and with every target's common
# headers precompiled (QLN_PCH=ALL) it compiles in about a third of GCC's time.
cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DQLN_SANITIZE=ON -DQLN_PCH=ALL -DQLN_BUILD_BENCH=OFF -DQLN_WERROR=ON "${linker[@]}" \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
cmake --build build-asan -j "$jobs"
# The leak checker does not follow the thread-local blocks that glibc hands out to libraries loaded later
# (its record of them can hold garbage with Debian 12's glibc, and the check then dies at exit); those blocks
# are still reached through the pointers glibc keeps to them.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
# A copy everyone can read: some tests run the program as another user, and the checkout may sit in a
# folder only its owner can enter.
lsan_supp=$(mktemp /tmp/qln-lsan.XXXXXX)
trap 'rm -f "$lsan_supp"' EXIT
cp tests/lsan.supp "$lsan_supp" && chmod 644 "$lsan_supp"
export LSAN_OPTIONS=suppressions=$lsan_supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j "$jobs"
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

if [ -f fuzz/CMakeLists.txt ]; then
  step "fuzz smoke run"
  # Half the cores run harnesses; with two cores each gets 8 s, so the whole command stays within its time on
  # a small machine.
  fuzz_jobs=$((jobs / 2 > 2 ? jobs / 2 : 2))
  fuzz_seconds=30
  [ "$jobs" -ge 4 ] || fuzz_seconds=8
  QLN_FUZZ_JOBS=${QLN_FUZZ_JOBS:-$fuzz_jobs} bash scripts/fuzz.sh "${QLN_FUZZ_SECONDS:-$fuzz_seconds}"
fi
step "all tests passed"
