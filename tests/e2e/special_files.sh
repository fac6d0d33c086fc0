#!/usr/bin/env bash
# A named pipe is never opened as if it were a file: reading one waits for a writer that never
# comes, and qZ would wait with it for good. Chosen as the recording through "New course", it gets
# the same two boxes as any file qZ can't read, and qZ goes on working; a pipe named like the
# lyrics beside a recording is skipped, and the course covers the recording in one sentence.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

recording="$HOME/lesson.wav"
qz_write_tones "$recording" 3 2
mkfifo "$HOME/lesson.lrc" || qz_fail "mkfifo failed"
mkfifo "$HOME/pipe.wav" || qz_fail "mkfifo failed"

learning_title_pattern='^qZ - lesson \([0-9]{4}-[0-9]{2}-[0-9]{2}\) - (Learning\.\.\.|学习中\.\.\.)$'

qz_start "$app"
main_window="$(qz_wait_window '^qZ$' 30)" || qz_fail "the main window \"qZ\" did not appear"

# The pipe as the recording: "Invalid audio file!", then "File load failed!", and qZ stays usable.
qz_open_recording "$main_window" "$HOME/pipe.wav"
for titles in "Ah oh:啊哦" "Message:消息"; do
    box="$(qz_wait_titled 30 "${titles%%:*}" "${titles##*:}")" || qz_fail "choosing a pipe as the recording showed no \"${titles%%:*}\" box"
    qz_screenshot qz-pipe-recording-refused
    qz_dismiss "$box" Return || qz_fail "the \"${titles%%:*}\" box did not close on Return"
done
[ "$(qz_main_window_title)" = "qZ" ] || qz_fail "the title reads \"$(qz_main_window_title)\" after the refusal"

# The recording beside lyrics that are a pipe: the course is made of the recording alone.
qz_open_recording "$main_window" "$recording"
qz_wait_main_title "$learning_title_pattern" 30 || qz_fail "the course beside pipe lyrics did not open: \"$(qz_main_window_title)\""
course_text="$(qz_course_text)"
[ -f "$course_text" ] || qz_fail "no course text in the temporary folder"
sentences="$(grep -o '<SENTENCE ' "$course_text" | wc -l)"
[ "$sentences" -eq 1 ] || qz_fail "the course holds $sentences sentences instead of one over the whole recording"
qz_screenshot qz-pipe-lyrics-passed-over

qz_quit "$main_window"
echo "PASS"
