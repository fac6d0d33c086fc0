#!/usr/bin/env bash
# A learner's keys on a loaded course: Delete removes the selected sentence and Ctrl+Z brings it
# back, the arrows move the selection, Ctrl+Shift+1 moves a start, Space plays on through the
# running audio device, and Ctrl+L keeps the sentence repeating. Each effect is read from the course text, which qZ saves
# 100 ms after every change: Delete removes whichever sentence the keys before it selected.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

# Four tones of two seconds, one lyrics line each.
recording="$HOME/keys.wav"
qz_write_tones "$recording" 2 4
qz_write_lyrics "$recording" 2 "First line" "Second line" "Third line" "Fourth line"
all_lines="First line,Second line,Third line,Fourth line"

qz_start_with_course "$app" "$recording" '^qZ - keys '
course_text="$(qz_wait_course_text)" || qz_fail "no course text in the temporary folder"

# The lyrics lines that the saved course text holds, in order, joined by commas.
saved_lines() {
    grep -o 'EnglishText="[^"]*"' "$course_text" | sed 's/EnglishText="\(.*\)"/\1/' | paste -sd, -
}

# Presses the keys and waits up to 10 s (the sanitizer build is slow) for the saved course text
# to hold the expected lines.
press_and_expect() {
    local expected="$1"; shift
    qz_press "$main_window" "$@"
    qz_wait_until 10 '[ "$(saved_lines)" = "$expected" ]' && return 0
    qz_screenshot qz-keys-failed
    qz_fail "after $* the course text holds \"$(saved_lines)\" instead of \"$expected\""
}

press_and_expect "Second line,Third line,Fourth line" Delete
press_and_expect "$all_lines" ctrl+z
press_and_expect "First line,Third line,Fourth line" ctrl+Home Right Delete
press_and_expect "$all_lines" ctrl+z
press_and_expect "First line,Second line,Fourth line" ctrl+Home Down Down Delete
press_and_expect "$all_lines" ctrl+z
press_and_expect "First line,Second line,Third line" ctrl+Home Up Delete
press_and_expect "$all_lines" ctrl+z
press_and_expect "First line,Second line,Fourth line" ctrl+End Left Delete
press_and_expect "$all_lines" ctrl+z

# The status bar along the bottom of the learning area shows the selected sentence's number at
# its left end, and the play position further right, left of the side browser.
qz_locate "$main_window"
number_area=(35 20 "$X" "$((Y + HEIGHT - 26))")
number_shown() { qz_area "${number_area[@]}"; }

# Ctrl+Shift+1 moves the selected sentence's start 0.1 s later, although X types "!" for it.
second_start() {
    grep -o 'StartSamples="[0-9]*"' "$course_text" | sed -n 2p | tr -dc '0-9'
}
qz_press "$main_window" ctrl+Home Right ctrl+shift+1
for (( i = 0; i < 50; i++ )); do [ "$(second_start)" = 92610 ] && break; sleep 0.1; done
[ "$(second_start)" = 92610 ] || qz_fail "Ctrl+Shift+1 left the second sentence starting at $(second_start)"
second_number="$(number_shown)"
qz_press "$main_window" ctrl+z
for (( i = 0; i < 50; i++ )); do [ "$(second_start)" = 88200 ] && break; sleep 0.1; done
[ "$(second_start)" = 88200 ] || qz_fail "Ctrl+Z left the second sentence starting at $(second_start)"

# Ctrl+Home selects the first sentence, whose number the status bar then shows.
qz_press "$main_window" ctrl+Home
qz_wait_until 10 '[ "$(number_shown)" != "$second_number" ]' || qz_fail "Ctrl+Home left the second sentence selected"
first_number="$(number_shown)"

# Space plays the first sentence; without the sentence loop play moves on to the second one,
# which Delete then removes.
qz_press "$main_window" space
qz_wait_until 20 '[ "$(number_shown)" = "$second_number" ]' \
    || { qz_screenshot qz-keys-playing; qz_fail "play did not move on to the second sentence"; }
qz_screenshot qz-keys-playing
qz_press "$main_window" space
press_and_expect "First line,Third line,Fourth line" Delete
press_and_expect "$all_lines" ctrl+z

# With the sentence loop on (three hearings with pauses) the first sentence is still the
# selected one in the pause after a hearing, where the play position stands still, and when it
# plays again. The loop on colours the badge at the top right of the pages.
pages_area=("$((WIDTH * 4 / 5 - 20))" "$((HEIGHT - 170))" "$X" "$((Y + 120))")
pages="$(qz_area "${pages_area[@]}")"
qz_press "$main_window" ctrl+l
qz_wait_area_changes 10 "${pages_area[@]}" "$pages" || qz_fail "Ctrl+L did not turn the sentence loop on"
qz_press "$main_window" ctrl+Home
qz_wait_until 10 '[ "$(number_shown)" = "$first_number" ]' || qz_fail "Ctrl+Home did not select the first sentence"

# One picture of the status bar from the selected number to the play position: sets STATUS to
# its digest and NUMBER to the number's.
status_sample() {
    local width=$((WIDTH * 4 / 5 - 20))
    import -window root -crop "${width}x20+$X+$((Y + HEIGHT - 26))" -depth 8 "rgb:$HOME/status.rgb" 2>/dev/null
    STATUS="$(md5sum < "$HOME/status.rgb")"
    NUMBER="$(convert -size "${width}x20" -depth 8 "rgb:$HOME/status.rgb" -crop 35x20+0+0 rgb:- | md5sum)"
}
# Follows the play until the first sentence, still selected, plays again after a pause (two
# pictures running the same), or the selection leaves it.
qz_press "$main_window" space
paused="" replayed="" was=""
for (( i = 0; i < 300; i++ )); do
    status_sample
    [ "$NUMBER" = "$first_number" ] || break
    if [ -n "$paused" ] && [ "$STATUS" != "$was" ]; then replayed=1; break; fi
    [ "$STATUS" = "$was" ] && paused=1
    was="$STATUS"
    sleep 0.1
done
[ -n "$paused" ] || { qz_screenshot qz-keys-looping; qz_fail "the loop moved on past the first sentence without a pause"; }
[ -n "$replayed" ] || { qz_screenshot qz-keys-looping; qz_fail "the first sentence was not heard again after its pause"; }
qz_screenshot qz-keys-looping
qz_press "$main_window" space
press_and_expect "Second line,Third line,Fourth line" Delete

qz_quit "$main_window"
echo "PASS"
