#!/usr/bin/env bash
# qZ on the screens learners have, each on a virtual display of this test's own: a 1366x768
# laptop, and high-resolution screens whose session asks for larger text through Xft.dpi in the
# X resources (as KDE, Xfce and xrdb do). The interface is scaled by dpi / 96, and every window
# qZ opens lies inside the screen with its frame: its buttons, inside its client area, can be
# reached.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
command -v xrdb >/dev/null || qz_fail "xrdb is not installed (x11-xserver-utils)"

# Whether window $1 (a client window) lies framed inside the screen of $2 x $3; sets X, Y, WIDTH,
# HEIGHT and FRAMED (the frame's corners).
framed_inside() { # window, screen width, screen height
    local left top right bottom
    qz_locate "$1"
    # The frame's extents around the client window (left, right, top, bottom), which the window
    # manager sets on the client window once it has framed it; a window that it does not manage
    # has none.
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null \
        | sed -n 's/.*= *//p' | tr -d ',')
    if [ -z "$bottom" ]; then
        xwininfo -id "$1" 2>/dev/null | grep -q 'Override Redirect State: yes' || return 1
        left=0 right=0 top=0 bottom=0
    fi
    local x0=$((X - left)) y0=$((Y - top)) x1=$((X + WIDTH + right)) y1=$((Y + HEIGHT + bottom))
    FRAMED="$x0,$y0 to $x1,$y1"
    (( x0 >= 0 && y0 >= 0 && x1 <= $2 && y1 <= $3 ))
}

# Checks that window $1 lies inside the screen with its frame, once qZ has fitted it there after
# the window manager framed it.
check_inside() { # window, what, screen width, screen height
    local window="$1" screen_width="$3" screen_height="$4"
    xwininfo -id "$window" >/dev/null 2>&1 || qz_fail "$2: the window went away"
    if ! qz_wait_until 10 'framed_inside "$window" "$screen_width" "$screen_height"'; then
        qz_screenshot "qz-screens-$2-outside"
        qz_fail "$2 lies outside the $3x$4 screen: framed from ${FRAMED:-nowhere}"
    fi
    echo "  $2: ${WIDTH}x${HEIGHT} at $X,$Y, framed $FRAMED"
}

# Waits for a visible window of qZ's other than the main window $1 and prints its id.
wait_other_window() {
    local main="$1" id i
    for (( i = 0; i < 100; i++ )); do
        for id in $(xdotool search --onlyvisible --pid "$QZ_PID" 2>/dev/null); do
            [ "$id" != "$main" ] && { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# Presses the keys $2 in the main window $1 until a window of qZ other than it shows, and prints
# its id: a key that reaches the main window before the window manager has given it the keyboard
# back (after a window closed) is lost.
open_with_keys() {
    local attempt
    for (( attempt = 0; attempt < 3; attempt++ )); do
        qz_press "$1" "$2"
        wait_other_window "$1" && return 0
    done
    return 1
}

# Closes window $1 with Escape, else through its close button; the about window, which has no
# frame and closes on a click, with a click into it.
close_window() {
    local i
    if [ "${2:-}" = about ]; then
        qz_locate "$1"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
    else
        qz_press "$1" Escape >/dev/null 2>&1
    fi
    for (( i = 0; i < 30; i++ )); do xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0; sleep 0.1; done
    qz_click_close_button "$1"
    for (( i = 0; i < 50; i++ )); do xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0; sleep 0.1; done
    qz_fail "a window did not close"
}

check_screen() { # size, dpi
    local size="$1" dpi="$2" width="${1%x*}" height="${1#*x}"
    (
        unset DISPLAY
        export QZ_SCREEN_SIZE="$size"
        source "$root/scripts/headless.sh"
        qz_make_home
        trap 'qz_cleanup; qz_headless_stop' EXIT
        qz_headless_start >/dev/null || qz_fail "no display of $size"
        echo "Xft.dpi: $dpi" | xrdb -nocpp -merge
        echo "$size at $dpi dpi:"

        qz_start "$app"
        local main
        main="$(qz_wait_window '^qZ' 60)" || qz_fail "qZ showed no window"
        qz_wait_maximised "$main" 30 || qz_fail "the main window was not maximised"
        check_inside "$main" main "$width" "$height"
        # The maximised main window is filled to its bottom edge by the status bar (dark), not
        # by the window's light grey background, once the window manager's maximise has landed
        # (late on a loaded machine).
        local i
        for (( i = 0; i < 100; i++ )); do
            qz_locate "$main"
            [ "$(qz_pixel $((X + 5)) $((Y + HEIGHT - 2)))" != d3d3d3 ] && break
            sleep 0.2
        done
        [ "$(qz_pixel $((X + 5)) $((Y + HEIGHT - 2)))" != d3d3d3 ] \
            || qz_fail "at $dpi dpi the main window's content ends above its bottom edge"
        qz_screenshot "qz-screens-$size-$dpi-main"

        # Each window, the key that opens it and the size of the fixed-size ones in the
        # interface's own units (the size their content was made); the others follow
        # what they hold or the screen.
        local row keys what size_in_units window expected
        for row in ctrl+m:library:716x680 ctrl+k:shortcuts:550x500 ctrl+d:audio-devices: \
            ctrl+comma:preferences: ctrl+n:file-chooser:; do
            IFS=: read -r keys what size_in_units <<< "$row"
            window="$(open_with_keys "$main" "$keys")" || qz_fail "$keys opened no window"
            if [ -n "$size_in_units" ]; then
                # Scaled by dpi / 96, as the window manager scales its title bars. The window may
                # show at the framework's size for a moment before qZ fits it to its content.
                expected="$(( (${size_in_units%x*} * dpi + 48) / 96 ))x$(( (${size_in_units#*x} * dpi + 48) / 96 ))"
                qz_wait_until 10 'qz_locate "$window"; [ "${WIDTH}x${HEIGHT}" = "$expected" ]' \
                    || qz_fail "at $dpi dpi the $what window is ${WIDTH}x${HEIGHT}, not $expected"
            fi
            check_inside "$window" "$what" "$width" "$height"
            qz_screenshot "qz-screens-$size-$dpi-$what"
            close_window "$window"
        done
        # The windows of an open course, on the small screen: notes and retelling, mixer and
        # loops, statistics, and the about window.
        if [ "$size" = 1366x768 ]; then
            local recording="$HOME/tones.wav"
            qz_write_tones "$recording" 2 3
            qz_open_recording "$main" "$recording"
            qz_wait_main_title '^qZ - tones ' 30 || qz_fail "the course did not open: $(qz_main_window_title)"
            for row in F4:notes F5:mixer ctrl+i:statistics F8:about; do
                IFS=: read -r keys what <<< "$row"
                window="$(open_with_keys "$main" "$keys")" || qz_fail "$keys opened no window"
                check_inside "$window" "$what" "$width" "$height"
                qz_screenshot "qz-screens-$size-$dpi-$what"
                close_window "$window" "$what"
            done
        fi
        qz_quit "$main"
    ) || exit 1
}

check_screen 1366x768 96
check_screen 3200x1800 144
check_screen 3200x1800 192
echo "PASS"
