# Sourced by the test scripts: gives the tests a display with a window manager and a running
# audio device, starting only what is missing, and stops exactly what it started.
#   qz_headless_start   sets DISPLAY, starts Xvfb / openbox / a JACK dummy server when needed
#                       (the virtual screen is 1600x1000, or QZ_SCREEN_SIZE when that is set)
#   qz_display_pool     starts more displays for tests that run side by side (see there)
#   qz_headless_stop    stops the processes that qz_headless_start started, by their ids

qz_started_pids=()

qz_wait_for() { # seconds, command...
    local tries=$(( $1 * 10 )); shift
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

qz_has_window_manager() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# The window manager is up, or the openbox of id $1 has ended (and will not come up).
qz_openbox_settled() {
    qz_has_window_manager || ! kill -0 "$1" 2>/dev/null
}

qz_jack_running() {
    JACK_NO_START_SERVER=1 jack_lsp >/dev/null 2>&1
}

# Starts Xvfb on the first free display number from $1 on, and sets DISPLAY to it.
qz_start_xvfb() {
    local n="$1"
    # A display may also be held where this /tmp can't see it (another root on the same machine
    # answers on its abstract socket): ask the number itself too.
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || xdpyinfo -display ":$n" >/dev/null 2>&1; do
        n=$((n + 1))
    done
    # No key repeat: on a loaded machine a key's release can come late enough for the server to
    # repeat it, which types stray characters into the program under test.
    Xvfb ":$n" -screen 0 "${QZ_SCREEN_SIZE:-1600x1000}x24" -nolisten tcp -ardelay 60000 >/dev/null 2>&1 &
    qz_started_pids+=($!)
    export DISPLAY=":$n"
    qz_wait_for 30 xdpyinfo || { echo "Xvfb did not start on $DISPLAY" >&2; return 1; }
}

# Starts openbox on DISPLAY.
qz_start_openbox() {
    # On a machine where many displays come and go, openbox now and then fails to open a display
    # that has just answered; it ends at once and is started again.
    local attempt pid
    for (( attempt = 0; attempt < 3; attempt++ )); do
        openbox >/dev/null 2>&1 &
        pid=$!
        qz_started_pids+=("$pid")
        qz_wait_for 30 qz_openbox_settled "$pid"
        qz_has_window_manager && return 0
    done
    echo "openbox did not start on $DISPLAY" >&2
    return 1
}

qz_headless_start() {
    if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
        qz_start_xvfb 90 || return 1
        echo "started Xvfb on $DISPLAY"
    fi
    if ! qz_has_window_manager; then
        qz_start_openbox || return 1
        echo "started openbox"
    fi
    if ! qz_jack_running; then
        jackd --no-realtime -d dummy -r 44100 -p 512 >/dev/null 2>&1 &
        qz_started_pids+=($!)
        qz_wait_for 30 qz_jack_running || { echo "jackd did not start" >&2; return 1; }
        echo "started a JACK dummy server"
    fi
    # Clients must never start a server of their own behind our back.
    export JACK_NO_START_SERVER=1
}

# Starts $1 more displays, each with its window manager, and writes them to the file $2 as CTest's
# resource "display", one test at a time on each: tests that run side by side on one display take
# each other's keyboard focus and windows. DISPLAY stays as it was.
qz_display_pool() {
    local count="$1" file="$2" shared="${DISPLAY:-}" ids=() i n=190
    for (( i = 0; i < count; i++ )); do
        qz_start_xvfb "$n" || return 1
        qz_start_openbox || return 1
        n=$(( ${DISPLAY#:} + 1 ))
        ids+=("{ \"id\": \"x${DISPLAY#:}\", \"slots\": 1 }")
    done
    export DISPLAY="$shared"
    local IFS=,
    printf '{ "version": { "major": 1, "minor": 0 },\n  "local": [ { "display": [ %s ] } ] }\n' "${ids[*]}" > "$file"
}

# Under CTest with a display pool, a test uses the display it was given (CTest names it in
# CTEST_RESOURCE_GROUP_0_DISPLAY as "id:x193,slots:1"); otherwise the current one.
qz_take_allotted_display() {
    local given="${CTEST_RESOURCE_GROUP_0_DISPLAY:-}"
    [[ "$given" =~ ^id:x([0-9]+), ]] && export DISPLAY=":${BASH_REMATCH[1]}"
    return 0
}

qz_headless_stop() {
    local i
    for (( i=${#qz_started_pids[@]}-1; i>=0; i-- )); do
        kill "${qz_started_pids[$i]}" 2>/dev/null || true
        wait "${qz_started_pids[$i]}" 2>/dev/null || true
    done
    qz_started_pids=()
}
