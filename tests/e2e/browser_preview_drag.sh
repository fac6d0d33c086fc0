#!/usr/bin/env bash
# The side browser as a learner uses it: a folder of two recordings is the saved root; a click on
# the first plays it (its position moves on the strip), at its end the second plays, and dragging
# the second onto the waveform strip stops the preview and opens it as a course.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

qz_start_with_lessons "$app" 12

# The preview strip (30 px high) ends 1 px above the bottom of the browser.
qz_browser_rows
browser_x=$BROWSER_X row_x=$ROW_X first_y=$FIRST_Y second_y=$((FIRST_Y + 22)) second_row_w=$ROW_W
strip_x=$((browser_x + 4)) strip_y=$((Y + HEIGHT - 31)) strip_w=$((WIDTH / 5 - 8))
qz_screenshot qz-browser-start

# The strip moves: it changes twice running (the first change may be the recording's loading).
strip_moves() {
    local strip
    strip="$(qz_area "$strip_w" 28 "$strip_x" "$strip_y")"
    qz_wait_area_changes 5 "$strip_w" 28 "$strip_x" "$strip_y" "$strip" || return 1
    strip="$(qz_area "$strip_w" 28 "$strip_x" "$strip_y")"
    qz_wait_area_changes 5 "$strip_w" 28 "$strip_x" "$strip_y" "$strip"
}

# A click that came too early for the window is given again, once.
second_row="$(qz_area "$second_row_w" 20 "$browser_x" "$((second_y - 10))")"
for (( attempt = 0; attempt < 2; attempt++ )); do
    xdotool mousemove "$row_x" "$first_y" click 1
    strip_moves && break
done
[ "$attempt" -lt 2 ] || { qz_screenshot qz-browser-first-still; qz_fail "the preview of the first recording does not move"; }
qz_screenshot qz-browser-first-playing

# At the end of the first, the selection moves on to the second row and the second plays.
qz_wait_area_changes 10 "$second_row_w" 20 "$browser_x" "$((second_y - 10))" "$second_row" \
    || { qz_screenshot qz-browser-no-next; qz_fail "the end of the first recording did not select the second"; }
strip_moves || { qz_screenshot qz-browser-second-still; qz_fail "the second recording does not play after the first"; }
qz_screenshot qz-browser-second-playing
# The play button at the right end of the strip shows the pause symbol while the preview plays.
button=(20 16 "$((X + WIDTH - 24))" "$((Y + HEIGHT - 25))")
playing="$(qz_area "${button[@]}")"

# A real drag: press on the second row, move in steps onto the waveform strip, release.
qz_drag "$row_x" "$second_y" "$((X + 200))" "$((Y + 30))" 20 0.05

learning_title_pattern='^qZ - 2 second \([0-9]{4}-[0-9]{2}-[0-9]{2}\) - (Learning\.\.\.|学习中\.\.\.)$'
qz_wait_main_title "$learning_title_pattern" 30 \
    || { qz_screenshot qz-browser-drop; qz_fail "the drop did not open the course; the title reads \"$(qz_main_window_title)\""; }
qz_screenshot qz-browser-course-open

# The preview stopped when the file was dropped: the play button no longer shows the pause
# symbol, and the strip stands still.
qz_wait_area_changes 10 "${button[@]}" "$playing" || qz_fail "the preview's button shows it playing on after the drop"
strip="$(qz_area "$strip_w" 28 "$strip_x" "$strip_y")"
qz_wait_area_changes 2 "$strip_w" 28 "$strip_x" "$strip_y" "$strip" && qz_fail "the preview plays on after the drop"

qz_quit "$main_window"
echo "PASS"
