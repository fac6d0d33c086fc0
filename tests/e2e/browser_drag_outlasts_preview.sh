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

# Press on the first row (its preview starts), then drag it slowly onto the waveform strip.
qz_browser_rows
qz_drag "$ROW_X" "$FIRST_Y" "$((X + 200))" "$((Y + 30))" 25 0.1

learning_title_pattern='^qZ - [0-9] [a-z]+ \([0-9]{4}-[0-9]{2}-[0-9]{2}\) - (Learning\.\.\.|学习中\.\.\.)$'
qz_wait_main_title "$learning_title_pattern" 30 \
    || { qz_screenshot qz-drag-drop; qz_fail "the drop did not open a course; the title reads \"$(qz_main_window_title)\""; }
[[ "$(qz_main_window_title)" == "qZ - 1 first ("* ]] \
    || { qz_screenshot qz-drag-other; qz_fail "the course is not the dragged recording's: \"$(qz_main_window_title)\""; }

qz_quit "$main_window"
echo "PASS"
