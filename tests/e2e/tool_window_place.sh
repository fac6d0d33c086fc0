#!/usr/bin/env bash
# The notes editor and the preferences open centred on the screen, at the same place each time
# they are opened again during a session.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

recording="$HOME/place.wav"
qz_write_tones "$recording" 2 2

qz_start "$app"
main_window="$(qz_wait_window '^qZ$' 30)" || qz_fail "the main window \"qZ\" did not appear"
qz_open_recording "$main_window" "$recording"
qz_wait_main_title '^qZ - place ' 20 || qz_fail "the title reads \"$(qz_main_window_title)\" after opening"
screen_width="$(xwininfo -root | awk '/Width/ {print $2}')"
screen_height="$(xwininfo -root | awk '/Height/ {print $2}')"

# Waits up to 10 s for window $1 to stand centred on the screen; says where it stands otherwise.
wait_centred() {
    local i
    for (( i = 0; i < 100; i++ )); do
        qz_locate "$1"
        [ "$X" -eq $(( screen_width / 2 - WIDTH / 2 )) ] && [ "$Y" -eq $(( screen_height / 2 - HEIGHT / 2 )) ] \
            && return 0
        sleep 0.1
    done
    echo "at $X,$Y (${WIDTH}x$HEIGHT) on a ${screen_width}x$screen_height screen"
    return 1
}

# Each row: the key that opens the window, and where its Cancel button lies from its bottom right.
for row in "F4 -48 -18" "ctrl+comma -176 -18"; do
    read -r key right bottom <<< "$row"
    for round in 1 2 3 4; do
        qz_press "$main_window" "$key"
        window="$(qz_wait_active_tool_window "$main_window")" || qz_fail "$key opened no active window (round $round)"
        where="$(wait_centred "$window")" || { qz_screenshot "qz-place-$round"; qz_fail "$key opened its window $where (round $round)"; }
        qz_locate "$window"
        xdotool mousemove "$((X + WIDTH + right))" "$((Y + HEIGHT + bottom))" click 1
        qz_wait_hidden "$window" || qz_fail "Cancel left the window of $key open (round $round)"
    done
done

qz_quit "$main_window"
echo "PASS"
