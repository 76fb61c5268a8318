#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/fuzz_*.cpp) with clang and runs each for SECONDS on a copy of its
# seed corpus in tests/fuzz-corpus/<name>, with fuzz/<name>.dict where there is one, two at a time.
# Fails on any crash, leak, timeout, memory blow-up or sanitizer report, and leaves the inputs that
# caused it in the printed folder.
#   bash scripts/fuzz.sh [SECONDS] [HARNESS...]      e.g. bash scripts/fuzz.sh 3600 jpeg gif
# QLN_FUZZ_JOBS sets how many run at once, QLN_FUZZ_BUILD the build folder, QLN_FUZZ_KEEP=1 keeps the
# grown corpora. Harnesses in named_only (pdf) run only when named.
set -uo pipefail
seconds=${1:-30}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${QLN_FUZZ_BUILD:-$root/build-fuzz}
jobs=${QLN_FUZZ_JOBS:-2}

# Harnesses that run only when named: pdf drives Poppler, a system library we cannot mend, so what it
# finds inside Poppler must not fail the test command's run.
named_only=" pdf "
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do
    n=$(basename "$src" .cpp)
    n=${n#fuzz_}
    [[ "$named_only" == *" $n "* ]] || harnesses+=("$n")
  done
fi
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done

echo "== building fuzz harnesses in $build: ${targets[*]}"
# Line tables (-g1) are all a crash report needs; lld and the precompiled headers keep the build short.
linker=()
for kind in EXE SHARED MODULE; do linker+=("-DCMAKE_${kind}_LINKER_FLAGS=-fuse-ld=lld"); done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQLN_FUZZ=ON -DQLN_PCH=ALL -DQLN_BUILD_TESTS=OFF -DQLN_BUILD_BENCH=OFF "${linker[@]}" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null || exit 1
cmake --build "$build" --target "${targets[@]}" || exit 1

work=$(mktemp -d /tmp/qln-fuzz.XXXXXX)
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

max_len_of() {
  case "$1" in
    scale_number) echo 256 ;;
    ini) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

run_one() {
  local h=$1 dir=$work/$1
  mkdir -p "$dir/corpus" "$dir/findings"
  [ -d "tests/fuzz-corpus/$h" ] && cp -R "tests/fuzz-corpus/$h/." "$dir/corpus/"
  local dict=()
  [ -f "fuzz/$h.dict" ] && dict=(-dict="fuzz/$h.dict")
  "$build/fuzz/fuzz_$h" -max_total_time="$seconds" -max_len="$(max_len_of "$h")" -timeout=10 -rss_limit_mb=2048 \
    "${dict[@]}" -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" >"$dir/log" 2>&1
  echo $? >"$dir/rc"
}

running=0
for h in "${harnesses[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$h" ]; then
    echo "missing harness fuzz_$h"
    exit 1
  fi
  run_one "$h" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for h in "${harnesses[@]}"; do
  dir=$work/$h
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" | grep -o '[0-9]*$' | tail -n1)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  if [ "$rc" != 0 ] || grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|==ERROR:' "$dir/log"; then
    echo "FAIL fuzz_$h: exit $rc after ${execs:-?} executions; findings in $dir/findings"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$dir/log" | head -n 20
    failed=1
  else
    echo "ok   fuzz_$h: ${execs:-?} executions in ${seconds}s, corpus $corpus inputs"
  fi
done
if [ "$failed" = 0 ] && [ "${QLN_FUZZ_KEEP:-0}" != 1 ]; then
  rm -rf "$work"
else
  echo "fuzz work folder kept: $work"
fi
exit "$failed"
