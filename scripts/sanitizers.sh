#!/usr/bin/env bash
# What CI runs after the normal build and its suite (scripts/test.sh calls it):
#   build-asan/  clang 14 with AddressSanitizer and UndefinedBehaviorSanitizer, its code also
#                instrumented for libFuzzer: the whole suite, then each fuzz target from its corpus in
#                tests/fuzz/corpus/ (what a run adds to a corpus stays in build-asan/fuzz/);
#   build-tsan/  ThreadSanitizer: the test programs that run threads (label "threads");
#   velunor-host validate at the highest strictness on the normal build, build-asan/ and
#   build-tsan/, under Xvfb for the editor's cases.
# Every check runs even when one before it failed; the script then ends in failure and names them.
# No suppressions of our own code: LeakSanitizer is told only about what fontconfig keeps for the
# life of the process (platform/linux/LeakSuppressions.cpp).
#   scripts/sanitizers.sh [BUILD_DIR]        # after scripts/test.sh, which builds BUILD_DIR (build/)
#   FUZZ_SECONDS=600 scripts/sanitizers.sh   # fuzz longer (40 s per target unless given, all at once)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

normal_build=${1:-build}
fuzz_seconds=${FUZZ_SECONDS:-40}
# The validator's timed cases: long enough to meet the races they look for on two cores.
validate_seconds=${VALIDATE_SECONDS:-1.5}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-second_deadlock_stack=1}

started=$SECONDS
failed=()
step() { printf '\n== %s (at %d s)\n' "$1" $((SECONDS - started)); }
# Runs one check and remembers it when it fails.
check() {
  local name=$1
  shift
  step "$name"
  "$@" || failed+=("$name")
}

# The X authority file lives in the build folder: xvfb-run's own temporary folder sometimes fails
# to go away, and the run that passed would then fail.
validate() {
  xvfb-run -a -f "$1/validate.xauth" -s '-screen 0 1280x1024x24' "$1/bin/velunor-host" validate \
    "$1/bin/QVXVelunor_x64.so" --strictness 10 --seconds "$validate_seconds"
}

# All targets at once, for fuzz_seconds each.
fuzz() {
  local pids=() targets=() corpus target i ok=0
  for corpus in tests/fuzz/corpus/*/; do
    target=$(basename "$corpus")
    mkdir -p "build-asan/fuzz/$target"
    # The first folder takes what the run finds; the corpus in the repository is only read.
    "build-asan/bin/velunor_fuzz_$target" -max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=1 \
      "build-asan/fuzz/$target" "$corpus" >"build-asan/fuzz/$target.log" 2>&1 &
    pids+=($!)
    targets+=("$target")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "velunor_fuzz_${targets[$i]}: $(sed -n 's/^stat::number_of_executed_units: *//p' \
        "build-asan/fuzz/${targets[$i]}.log") inputs, nothing found"
    else
      echo "velunor_fuzz_${targets[$i]} found a fault (build-asan/fuzz/${targets[$i]}.log):" >&2
      tail -n 60 "build-asan/fuzz/${targets[$i]}.log" >&2
      ok=1
    fi
  done
  return "$ok"
}

[ -x "$normal_build/bin/velunor-host" ] || { echo "$normal_build/ is missing: run scripts/test.sh" >&2; exit 1; }
check "normal build: velunor-host validate" validate "$normal_build"

# The sanitizer builds are made to find faults, not to be fast: -O1 with line tables only compiles
# and links in about three quarters of the time of -O2 with full debug information, and the
# reports still name file and line.
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

step "AddressSanitizer + UndefinedBehaviorSanitizer (clang 14): build"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-asan -G Ninja -DVELUNOR_WERROR=ON \
  -DVELUNOR_SANITIZE=ON -DVELUNOR_FUZZ=ON "${sanitizer_flags[@]}" >/dev/null
cmake --build build-asan -j2
check "AddressSanitizer + UndefinedBehaviorSanitizer: the whole suite" \
  ctest --test-dir build-asan --output-on-failure -j2 --timeout 600
check "AddressSanitizer + UndefinedBehaviorSanitizer: velunor-host validate" validate build-asan
check "fuzzing, ${fuzz_seconds} s per target" fuzz

step "ThreadSanitizer: build"
cmake -S . -B build-tsan -G Ninja -DVELUNOR_WERROR=ON -DVELUNOR_TSAN=ON "${sanitizer_flags[@]}" >/dev/null
cmake --build build-tsan -j2 --target QVXVelunor_x64 velunor-host velunor_threaded_tests
check "ThreadSanitizer: the threaded tests" ctest --test-dir build-tsan --output-on-failure -j2 --timeout 600 -L threads
check "ThreadSanitizer: velunor-host validate" validate build-tsan

step "done"
if ((${#failed[@]})); then
  printf 'failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
