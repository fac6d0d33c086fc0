#!/usr/bin/env bash
# A key typed right after a tool window closed goes to the main window that the learner is back
# in, as typed: F4 opens the notes editor, Alt+F4 closes it and Delete, straight after, removes
# the selected sentence; closed by its close button, Ctrl+comma typed at once opens the
# preferences.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

recording="$HOME/altf4.wav"
qz_write_tones "$recording" 2 3
qz_write_lyrics "$recording" 2 "First line" "Second line" "Third line"

qz_start_with_course "$app" "$recording" '^qZ - altf4 '
course_text="$(qz_course_text)"
[ -f "$course_text" ] || qz_fail "no course text in the temporary folder"
sentences() { grep -o '<SENTENCE' "$course_text" | wc -l; }

qz_press "$main_window" F4
notes="$(qz_wait_active_tool_window "$main_window")" || qz_fail "F4 opened no active notes editor"
xdotool key alt+F4 Delete
qz_wait_hidden "$notes" || qz_fail "Alt+F4 left the notes editor open"
for (( i = 0; i < 100; i++ )); do [ "$(sentences)" -eq 2 ] && break; sleep 0.1; done
[ "$(sentences)" -eq 2 ] || { qz_screenshot qz-alt-f4-delete; qz_fail "the Delete after Alt+F4 left $(sentences) sentences"; }

qz_press "$main_window" F4
qz_wait_active "$notes" || qz_fail "F4 opened no active notes editor again"
qz_click_close_button "$notes"
qz_wait_hidden "$notes" || qz_fail "the close button left the notes editor open"
xdotool key ctrl+comma
qz_wait_active_tool_window "$main_window" >/dev/null \
    || { qz_screenshot qz-ctrl-comma-after-close; qz_fail "Ctrl+comma right after the notes closed opened nothing"; }

qz_quit "$main_window"
echo "PASS"
