#!/usr/bin/env bash
# Keys typed for a window that was just asked for go into it, whatever the learner clicked before:
# F4 right after a click on the waveform strip opens the notes editor as the active window, so
# that Delete and "s" typed at once land in the notes and never remove or split a sentence; the
# same for Ctrl+comma (the preferences) after a click on the pages. The window asked for last
# lies on top of the other tool windows (the preferences after the notes and the mixer, the mixer
# after the preferences), and the mixer stays above the main window when it is shown again and the
# main window is clicked. Keys go to whatever window is active, as typed keys do: the main window
# is never activated by its id before them.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

recording="$HOME/tools.wav"
qz_write_tones "$recording" 2 3
qz_write_lyrics "$recording" 2 "First line" "Second line" "Third line"

qz_start_with_course "$app" "$recording" '^qZ - tools '
qz_activate "$main_window"
course_text="$(qz_course_text)"
[ -f "$course_text" ] || qz_fail "no course text in the temporary folder"
qz_locate "$main_window"
strip_x=$((X + 300)) strip_y=$((Y + 60))
page_x=$((X + 400)) page_y=$((Y + 350))
# A point of the pages near the main window's bottom left corner, beside the centred tool windows.
free_x=$((X + 60)) free_y=$((Y + HEIGHT - 150))

sentences() { grep -o '<SENTENCE' "$course_text" | wc -l; }

# Clicks in the main window beside the tool windows, then presses the key $1 there.
ask_in_main_window() {
    xdotool mousemove "$free_x" "$free_y" click 1
    # A click, then the key, as a learner's hand does.
    sleep 0.3
    xdotool key "$1"
}

# Asks for the preferences with Ctrl+comma in the main window; sets PREFERENCES to their window.
ask_for_preferences() {
    local i
    PREFERENCES=""
    ask_in_main_window ctrl+comma
    for (( i = 0; i < 100; i++ )); do PREFERENCES="$(qz_window_sized 615x460)" && return 0; sleep 0.1; done
    qz_fail "Ctrl+comma opened no preferences"
}

# Clicks the preferences window's Cancel button, which closes it unchanged.
cancel_preferences() {
    local i
    qz_locate "$1"
    xdotool mousemove "$((X + 404 + 35))" "$((Y + 430 + 12))" click 1
    for (( i = 0; i < 100; i++ )); do qz_window_sized 615x460 >/dev/null || return 0; sleep 0.1; done
    qz_fail "Cancel left the preferences open"
}

# 1. The notes editor after a click on the strip: the keys typed at once are notes.
xdotool mousemove "$strip_x" "$strip_y" click 1
# A click, then the keys, as in ask_in_main_window.
sleep 0.3
xdotool key F4 Delete
xdotool type --delay 30 "hello s"
notes="$(qz_wait_active_tool_window "$main_window")" || { qz_screenshot qz-notes-not-active; qz_fail "F4 left the main window active"; }
qz_screenshot qz-notes-typed
# OK stores the notes in the course text.
qz_locate "$notes"
xdotool mousemove "$((X + WIDTH - 117))" "$((Y + HEIGHT - 18))" click 1
for (( i = 0; i < 100; i++ )); do grep -q 'Notes="hello s"' "$course_text" && break; sleep 0.1; done
grep -q 'Notes="hello s"' "$course_text" \
    || { qz_screenshot qz-notes-not-stored; qz_fail "the notes hold \"$(grep -o 'Notes="[^"]*"' "$course_text")\""; }
# Written after the keys: a sentence they removed or split would show in the same course text.
[ "$(sentences)" -eq 3 ] || qz_fail "keys typed for the notes left $(sentences) sentences"

# 2. The preferences after a click on the pages: Delete goes to them, not to the course.
xdotool mousemove "$page_x" "$page_y" click 1
# A click, then the keys, as in ask_in_main_window.
sleep 0.3
xdotool key ctrl+comma Delete
preferences="$(qz_wait_active_tool_window "$main_window")" || { qz_screenshot qz-preferences-not-active; qz_fail "Ctrl+comma left the main window active"; }
[ "$(xdotool getwindowgeometry "$preferences" | awk '/Geometry/ {print $2}')" = 615x460 ] \
    || qz_fail "the active window is not the preferences window"
cancel_preferences "$preferences"

# 3. F4, F5 and Ctrl+comma, each after a click in the main window beside the tool windows: the
# window asked for last is active and on top of the others.
ask_in_main_window F4
notes="$(qz_wait_active_tool_window "$main_window")" || qz_fail "F4 opened no active notes editor"
ask_in_main_window F5
for (( i = 0; i < 100; i++ )); do mixer="$(qz_wait_active_tool_window "$main_window")" && [ "$mixer" != "$notes" ] && break; sleep 0.1; done
[ -n "$mixer" ] && [ "$mixer" != "$notes" ] || qz_fail "F5 left the mixer inactive"
ask_for_preferences
qz_wait_active "$PREFERENCES"
qz_screenshot qz-three-tool-windows
[ "$(xdotool getactivewindow)" = "$PREFERENCES" ] || qz_fail "the preferences asked for last are not active"
qz_above "$PREFERENCES" "$notes" || qz_fail "the preferences lie under the notes editor"
qz_above "$PREFERENCES" "$mixer" || qz_fail "the preferences lie under the mixer"
cancel_preferences "$PREFERENCES"

# 4. The mixer hidden, then asked for again while the preferences are open: it comes above them,
# and keeps its place above the main window after a click there.
ask_in_main_window F5
for (( i = 0; i < 100; i++ )); do xwininfo -id "$mixer" | grep -q IsViewable || break; sleep 0.1; done
ask_for_preferences
ask_in_main_window F5
qz_wait_active "$mixer"
qz_screenshot qz-mixer-over-preferences
[ "$(xdotool getactivewindow)" = "$mixer" ] || qz_fail "the mixer asked for again is not active"
qz_above "$mixer" "$PREFERENCES" || qz_fail "the mixer asked for after the preferences lies under them"
cancel_preferences "$PREFERENCES"
xdotool mousemove "$free_x" "$free_y" click 1
# The click has been handled once the main window is the active one.
qz_wait_active "$main_window" || qz_fail "a click in the main window left it inactive"
qz_screenshot qz-mixer-shown-again
qz_above "$mixer" "$main_window" || qz_fail "the mixer shown again lies under the main window after a click in it"

# qZ has written everything once it has ended: the Delete typed for the preferences removed
# nothing either.
qz_quit "$main_window"
[ "$(sentences)" -eq 3 ] || qz_fail "the course has $(sentences) sentences at the end"
echo "PASS"
