#!/usr/bin/env bash
# A drag from the side browser that outlasts the preview it started: a press on a 2-s recording
# plays it, the row is dragged onto the waveform strip and held there until the preview has
# ended. The course is made of the dragged recording, not of the row after it.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

qz_start_with_lessons "$app" 6

# The play button at the right end of the preview strip: a grey play symbol until a file is
# chosen, the pause symbol while the preview plays, the play symbol again when it has ended.
button=(20 16 "$((X + WIDTH - 24))" "$((Y + HEIGHT - 25))")
qz_browser_rows
unloaded="$(qz_area "${button[@]}")"

# Press on the first row (its preview starts), drag it onto the waveform strip and hold it there,
# with a hand's pauses before the press and the release. A press that came too early for the
# browser is given again, once.
for (( attempt = 0; attempt < 2; attempt++ )); do
    xdotool mousemove "$ROW_X" "$FIRST_Y"
    sleep 0.2
    xdotool mousedown 1
    qz_wait_area_changes 10 "${button[@]}" "$unloaded" && break
    xdotool mouseup 1
done
[ "$attempt" -lt 2 ] || { qz_screenshot qz-drag-pressed; qz_fail "the press did not start the preview"; }
playing="$(qz_area "${button[@]}")"
qz_move_in_steps "$ROW_X" "$FIRST_Y" "$((X + 200))" "$((Y + 30))" 10 0.05
qz_wait_area_changes 30 "${button[@]}" "$playing" \
    || { qz_screenshot qz-drag-held; qz_fail "the preview did not end while the row was dragged"; }
# The row held still over the window a moment before the drop, as a learner's hand does.
sleep 0.5
xdotool mouseup 1

learning_title_pattern='^qZ - [0-9] [a-z]+ \([0-9]{4}-[0-9]{2}-[0-9]{2}\) - (Learning\.\.\.|学习中\.\.\.)$'
qz_wait_main_title "$learning_title_pattern" 30 \
    || { qz_screenshot qz-drag-drop; qz_fail "the drop did not open a course; the title reads \"$(qz_main_window_title)\""; }
title="$(qz_main_window_title)"
[[ "$title" == "qZ - 1 first ("* ]] \
    || { qz_screenshot qz-drag-other; xdotool search --onlyvisible --name '^qZ' getwindowname %@ >&2; qz_fail "the course is not the dragged recording's: \"$title\""; }

qz_quit "$main_window"
echo "PASS"
