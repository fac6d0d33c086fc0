#!/usr/bin/env bash
# A learner's first course: starts qZ, presses Ctrl+N, types a recording's path into the file
# chooser and sees the course in the title; quits, starts again and finds the same course open.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

# Four tones of three seconds, and a lyrics file with one line for each.
recording="$HOME/lesson.wav"
qz_write_tones "$recording" 3 4
qz_write_lyrics "$recording" 3 "First line" "Second line" "Third line" "Fourth line"

learning_title_pattern='^qZ - lesson \([0-9]{4}-[0-9]{2}-[0-9]{2}\) - (Learning\.\.\.|学习中\.\.\.)$'

qz_start_with_course "$app" "$recording" "$learning_title_pattern"
title="$(qz_main_window_title)"
course_text="$(qz_wait_course_text)" || qz_fail "no course text in the temporary folder"
qz_wait_still "$main_window"
qz_screenshot qz-new-course-open
sentences="$(grep -o '<SENTENCE ' "$course_text" | wc -l)"
[ "$sentences" -eq 4 ] || qz_fail "the course holds $sentences sentences instead of one per lyrics line"

qz_quit "$main_window"

qz_start "$app"
qz_wait_main_title "$learning_title_pattern" 30
[[ "$(qz_main_window_title)" == "$title" ]] || qz_fail "the next start shows \"$(qz_main_window_title)\", not the course"
main_window="$(xdotool search --onlyvisible --name '^qZ' | head -n 1)"
qz_wait_still "$main_window"
qz_screenshot qz-course-reopened
qz_quit "$main_window"
echo "PASS"
