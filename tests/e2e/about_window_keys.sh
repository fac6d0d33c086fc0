#!/usr/bin/env bash
# The about window closes on Escape and on a click at once, also while it fades in, and the main
# window's keys work again after it.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

qz_start "$app"
main_window="$(qz_wait_window '^qZ$' 30)" || qz_fail "the main window \"qZ\" did not appear"

wait_about() {
    local i
    for (( i = 0; i < 100; i++ )); do qz_window_sized 530x380 && return 0; sleep 0.1; done
    return 1
}
wait_about_gone() {
    local i
    for (( i = 0; i < 100; i++ )); do qz_window_sized 530x380 >/dev/null || return 0; sleep 0.1; done
    return 1
}

# 1. Escape right after the window showed.
qz_press "$main_window" F8
wait_about >/dev/null || qz_fail "F8 opened no about window"
xdotool key Escape
wait_about_gone || { qz_screenshot qz-about-escape; qz_fail "Escape left the about window open"; }

# 2. A click right after it showed.
qz_press "$main_window" F8
about="$(wait_about)" || qz_fail "F8 opened no about window again"
qz_locate "$about"
xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))" click 1
wait_about_gone || { qz_screenshot qz-about-click; qz_fail "a click left the about window open"; }

# 3. The main window's keys work again: Ctrl+comma opens the preferences.
qz_press "$main_window" ctrl+comma
qz_wait_active_tool_window "$main_window" >/dev/null || qz_fail "Ctrl+comma opened nothing after the about window"

qz_quit "$main_window"
echo "PASS"
