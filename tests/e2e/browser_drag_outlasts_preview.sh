#!/usr/bin/env bash
# A drag from the side browser that outlasts the preview it started: a press on a 1-s recording
# plays it, and the row is dragged onto the waveform strip over 2.5 s. The preview ends during
# the drag; the course is made of the dragged recording, not of the row after it.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

lessons="$HOME/lessons"
mkdir -p "$lessons"
sox -n -r 44100 -c 1 "$lessons/1 first.wav" synth 1 sine 440 || qz_fail "sox could not make the first recording"
sox -n -r 44100 -c 1 "$lessons/2 second.wav" synth 6 sine 550 || qz_fail "sox could not make the second recording"
qz_write_browser_root "$lessons"

qz_start "$app"
main_window="$(qz_wait_window '^qZ$' 30)" || qz_fail "the main window \"qZ\" did not appear"
sleep 1
qz_locate "$main_window"

# The browser takes the right fifth of the window; its rows (22 px high) start 21 px below the top.
browser_x=$((X + WIDTH - WIDTH / 5))
row_x=$((browser_x + 60)) first_y=$((Y + 21 + 11)) row_w=$((WIDTH / 5 - 4))
for (( i = 0; i < 100; i++ )); do
    colours="$(import -window root -crop "${row_w}x20+$browser_x+$((first_y - 10))" -format '%k' info: 2>/dev/null)"
    [ "${colours:-1}" -gt 1 ] && break
    sleep 0.2
done

# Press on the first row (its preview starts), then drag it slowly onto the waveform strip.
target_x=$((X + 200)) target_y=$((Y + 30))
xdotool mousemove "$row_x" "$first_y"
sleep 0.2
xdotool mousedown 1
for (( step = 1; step <= 25; step++ )); do
    xdotool mousemove "$((row_x + (target_x - row_x) * step / 25))" "$((first_y + (target_y - first_y) * step / 25))"
    sleep 0.1
done
sleep 0.5
xdotool mouseup 1

learning_title_pattern='^qZ - [0-9] [a-z]+ \([0-9]{4}-[0-9]{2}-[0-9]{2}\) - (Learning\.\.\.|学习中\.\.\.)$'
qz_wait_main_title "$learning_title_pattern" 30 \
    || { qz_screenshot qz-drag-drop; qz_fail "the drop did not open a course; the title reads \"$(qz_main_window_title)\""; }
[[ "$(qz_main_window_title)" == "qZ - 1 first ("* ]] \
    || { qz_screenshot qz-drag-other; qz_fail "the course is not the dragged recording's: \"$(qz_main_window_title)\""; }

qz_quit "$main_window"
echo "PASS"
