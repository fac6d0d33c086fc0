#!/usr/bin/env bash
# A tool window's own key hides it from anywhere, also from inside it and when pressed twice at
# once; a key with Ctrl typed in the notes runs its command and never becomes text; and a close
# button clicked again while the window asks its question asks nothing more, the question standing
# above the window. All with real keys and clicks, in the Chinese interface.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

recording="$HOME/commands.wav"
qz_write_tones "$recording" 2 3
qz_write_lyrics "$recording" 2 "First line" "Second line" "Third line"

qz_start_with_course "$app" "$recording" '^qZ - commands '
course_text="$(qz_course_text)"
[ -f "$course_text" ] || qz_fail "no course text in the temporary folder"

confirm_boxes() { for title in "Confirm" "确认"; do xdotool search --onlyvisible --name "^$title\$" 2>/dev/null; done; }

# spy_on writes down the window manager's state of window $1 from now on; shown_then_hidden
# waits up to 10 s for it to have shown the window and then withdrawn it.
spy_on() {
    SPY_LOG="$(mktemp /tmp/qz-spy.XXXXXX)"
    xprop -spy -id "$1" WM_STATE > "$SPY_LOG" 2>&1 &
    SPY_PID=$!
    # The watch prints the state it starts from: it is watching from then on.
    qz_wait_until 5 '[ -s "$SPY_LOG" ]'
}
shown_then_hidden() {
    local i
    for (( i = 0; i < 100; i++ )); do
        sed -n '/Normal/,$p' "$SPY_LOG" | grep -qE 'Withdrawn|not found' && break
        sleep 0.1
    done
    kill "$SPY_PID" 2>/dev/null
    wait "$SPY_PID" 2>/dev/null
    sed -n '/Normal/,$p' "$SPY_LOG" | grep -qE 'Withdrawn|not found'
    local seen=$?
    rm -f "$SPY_LOG"
    return "$seen"
}

# 1. F4 opens the notes editor; F4 typed in it, as the active window, hides it again.
qz_press "$main_window" F4
notes="$(qz_wait_active_tool_window "$main_window")" || qz_fail "F4 opened no active notes editor"
xdotool key F4
qz_wait_hidden "$notes" || { qz_screenshot qz-f4-in-notes; qz_fail "F4 typed in the notes editor left it open"; }

# 2. F4 twice at once in the main window: the notes editor opens and closes again.
qz_activate "$main_window" || qz_fail "the main window did not become active"
spy_on "$notes"
xdotool key F4 F4
shown_then_hidden || { qz_screenshot qz-f4-twice; qz_fail "F4 pressed twice left the notes editor open"; }
qz_wait_active "$main_window" || qz_fail "the main window is not active after F4 twice"

# 3. Ctrl+comma twice: the preferences open and close again.
qz_press "$main_window" ctrl+comma
preferences="$(qz_wait_active_tool_window "$main_window")" || qz_fail "Ctrl+comma opened no preferences"
xdotool key ctrl+comma
qz_wait_hidden "$preferences" || qz_fail "Ctrl+comma typed in the preferences left them open"
qz_activate "$main_window" || qz_fail "the main window did not become active"
spy_on "$preferences"
xdotool key ctrl+comma ctrl+comma
shown_then_hidden || { qz_screenshot qz-ctrl-comma-twice; qz_fail "Ctrl+comma pressed twice left the preferences open"; }

# 4. Keys with Ctrl typed in the notes are commands, never text: Ctrl+comma opens the preferences,
# Ctrl+1, Ctrl+equal and Ctrl+minus leave nothing in the notes. Back from the preferences, the
# keys go on into the notes where the learner left them, not into the title.
qz_press "$main_window" F4
qz_wait_active "$notes" || qz_fail "F4 opened no active notes editor"
xdotool key ctrl+1 ctrl+equal ctrl+minus
xdotool type --delay 30 "o"
xdotool key ctrl+comma
qz_wait_active "$preferences" || { qz_screenshot qz-ctrl-comma-in-notes; qz_fail "Ctrl+comma in the notes opened no preferences"; }
xdotool key ctrl+comma
qz_wait_hidden "$preferences" || qz_fail "Ctrl+comma left the preferences open"
qz_wait_active "$notes" || qz_fail "the notes editor is not active after the preferences closed"
xdotool type --delay 30 "k"

# 5. The notes changed, their close button clicked twice: one question, above the notes editor,
# and one answer (Save) closes both; the notes are stored.
qz_activate "$notes" || qz_fail "the notes editor did not become active again"
qz_click_close_button "$notes"
for (( i = 0; i < 100; i++ )); do [ -n "$(confirm_boxes)" ] && break; sleep 0.1; done
box="$(confirm_boxes | head -n 1)"
[ -n "$box" ] || { qz_screenshot qz-no-question; qz_fail "closing the changed notes asked nothing"; }
# The window manager makes the clicked window the active one; a second question would show then.
qz_click_close_button "$notes"
for (( i = 0; i < 100; i++ )); do
    [ "$(xdotool getactivewindow)" = "$notes" ] || [ "$(confirm_boxes | wc -l)" -gt 1 ] && break
    sleep 0.1
done
qz_screenshot qz-second-close
[ "$(confirm_boxes | wc -l)" -eq 1 ] || qz_fail "a second close asked again: $(confirm_boxes | wc -l) questions"
qz_above "$box" "$notes" || qz_fail "the question lies under the notes editor"
qz_activate "$box" || qz_fail "the question did not become active"
xdotool key Return
qz_wait_hidden "$notes" || qz_fail "Save left the notes editor open"
for (( i = 0; i < 100; i++ )); do grep -q 'Notes="ok"' "$course_text" && break; sleep 0.1; done
grep -q 'Notes="ok"' "$course_text" || qz_fail "the notes hold \"$(grep -o 'Notes="[^"]*"' "$course_text")\""
grep -q 'CourseName="commands"' "$course_text" \
    || qz_fail "the course is named \"$(grep -o 'CourseName="[^"]*"' "$course_text")\" after typing in the notes"
[ -z "$(confirm_boxes)" ] || { qz_screenshot qz-question-left; qz_fail "a question is left open after the answer"; }

qz_quit "$main_window"
echo "PASS"
