#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test twice:
# as shipped (into build/) and under AddressSanitizer and
# UndefinedBehaviorSanitizer (into build-asan/).
# TARNIX_TEST_CONFIGS=normal|sanitize|all (default all) picks the configurations.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
configs="${TARNIX_TEST_CONFIGS:-all}"
case "$configs" in
    normal | sanitize | all) ;;
    *) echo "TARNIX_TEST_CONFIGS must be normal, sanitize or all, not '$configs'" >&2; exit 2 ;;
esac
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

# Builds one configuration and runs its tests; a test failure is remembered so
# the other configuration still runs, a build failure ends the script.
failed=()
run_config() {
    local name="$1" build="$2"
    shift 2
    echo "== $name configuration in $build"
    # A warning is an error here: the code stays clean of every warning the build enables.
    cmake -S "$root" -B "$build" -G Ninja -DTARNIX_WERROR=ON -DCMAKE_UNITY_BUILD=ON "$@"
    cmake --build "$build" -j"$jobs"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$jobs" || failed+=("$name")
}

if [ "$configs" != sanitize ]; then
    # Optimized as shipped; without debug information, which costs a third of the build.
    run_config normal "${BUILD_DIR:-$root/build}" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
fi
if [ "$configs" != normal ]; then
    # -O0 -g1 compiles far faster than an optimized build (optimizing the
    # instrumented code is what costs) and still gives the
    # sanitizers' reports their source lines; benchmarks measure nothing here.
    run_config sanitize "${SANITIZE_BUILD_DIR:-$root/build-asan}" -DTARNIX_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_FLAGS=-O0 -g1" -DTARNIX_BENCHMARKS=OFF
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "Tests failed in the ${failed[*]} configuration(s)." >&2
    exit 1
fi
