#!/usr/bin/env bash
# Installs what is missing, builds qZ and runs every test headlessly: first the Release build
# (tests, end-to-end tests), then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the run, and last the fuzz targets (built with
# clang), each for a bounded time (QZ_FUZZ_SECONDS, 60 by default), where any crash, report,
# hang or runaway memory fails the run.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/headless.sh"

"$root/scripts/install-deps.sh" run test || exit 1
trap 'qz_headless_stop; rm -f "${displays:-}"' EXIT
qz_headless_start || exit 1
qz_jack_running && export QZ_AUDIO_DEVICE_EXPECTED=1

jobs="$(nproc)"
# A display for each test that runs at once.
displays="$(mktemp /tmp/qz-displays.XXXXXX)"
qz_display_pool "$jobs" "$displays" || exit 1
status=0
started=$SECONDS

# Runs the stage's tests, each failed test once more (a safety net), and then names every test that
# failed a try, so that a test which only passes at its second try stays visible.
run_stage_tests() {
    local build="$1" log result
    shift
    log="$build/Testing/qz-stage.log"
    mkdir -p "$build/Testing"
    (cd "$build" && ctest --output-on-failure --parallel "$jobs" --resource-spec-file "$displays" --repeat until-pass:2 "$@") 2>&1 | tee "$log"
    result=${PIPESTATUS[0]}
    qz_report_repeats "$log"
    return "$result"
}

# ctest prints one line per try ("12/300 Test #12: Name ....***Failed"); a try that failed shows
# one of its failure marks there.
qz_report_repeats() {
    local failed
    failed="$(sed -n 's/^ *[0-9]*\/[0-9]* *Test *#[0-9]*: \([^ ]*\) .*\*\*\*.*/\1/p' "$1" | sort -u)"
    if [ -n "$failed" ]; then
        echo "   tests that failed a try (repeated once):"
        sed 's/^/     /' <<< "$failed"
    else
        echo "   no test failed a try"
    fi
}

echo "== Release build"
"$root/scripts/build.sh" release Release -DQZ_BUILD_TESTS=ON -DQZ_BUILD_BENCH=ON || exit 1
echo "   built in $((SECONDS - started)) s"
run_stage_tests "$root/build/release" || status=1
echo "   release tests done at $((SECONDS - started)) s"

echo "== Sanitizer build"
"$root/scripts/build.sh" asan RelWithDebInfo -DQZ_SANITIZE=ON -DQZ_BUILD_BENCH=OFF || exit 1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:suppressions=$root/tests/sanitizers/asan.supp"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_stage_tests "$root/build/asan" -LE no-sanitizer || status=1
echo "   sanitizer tests done at $((SECONDS - started)) s"

echo "== Fuzz build"
"$root/scripts/build.sh" fuzz RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQZ_FUZZ=ON || exit 1
echo "   built at $((SECONDS - started)) s"
"$root/scripts/fuzz.sh" "$root/build/fuzz" "${QZ_FUZZ_SECONDS:-60}" || status=1
echo "   fuzzing done at $((SECONDS - started)) s"

exit $status
