# Shared by the end-to-end tests: they run the built program under the current display with a
# home folder of their own, and read it back through window titles and screenshots.

set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/headless.sh"
qz_take_allotted_display

qz_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A fresh home, removed at exit together with any program still running.
qz_make_home() {
    QZ_HOME="$(mktemp -d /tmp/qz-e2e-home.XXXXXX)"
    export HOME="$QZ_HOME"
    trap 'qz_cleanup' EXIT
}

# The qZ still running is ended before its home goes, and before the next test on this display
# could meet its windows.
qz_cleanup() {
    if [ -n "${QZ_PID:-}" ] && kill "$QZ_PID" 2>/dev/null; then
        qz_wait_until 10 '! kill -0 "$QZ_PID" 2>/dev/null' || kill -KILL "$QZ_PID" 2>/dev/null
    fi
    [ -n "${QZ_HOME:-}" ] && rm -rf "$QZ_HOME"
}

# Waits up to $2 seconds for a window whose title matches the regular expression $1 and prints its id.
qz_wait_window() {
    local pattern="$1" seconds="${2:-20}" id i
    for (( i = 0; i < seconds * 10; i++ )); do
        id="$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds for a visible window whose title is exactly one of the texts after it
# (for a title that is translated) and prints its id.
qz_wait_titled() {
    local seconds="$1" id name title i; shift
    for (( i = 0; i <= seconds * 10; i++ )); do
        for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
            name="$(xdotool getwindowname "$id" 2>/dev/null)"
            for title in "$@"; do
                if [ "$name" = "$title" ]; then
                    echo "$id"
                    return 0
                fi
            done
        done
        sleep 0.1
    done
    return 1
}

qz_window_gone() {
    ! xdotool search --name "$1" >/dev/null 2>&1
}

# Clicks the close button that the window manager draws at the right end of the title bar.
qz_click_close_button() {
    local id="$1" x y w
    x="$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')"
    y="$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')"
    w="$(xwininfo -id "$id" | awk '/Width/ {print $2}')"
    xdotool mousemove "$((x + w - 10))" "$((y - 10))" click 1
}

qz_screenshot() {
    local target="${QZ_SCREENSHOT_DIR:-/tmp}/$1.png"
    import -window root "$target" 2>/dev/null && echo "screenshot: $target"
}

# The interface starts in Simplified Chinese; these titles match it in either language.
qz_chooser_titles=("Select an audio file and open it" "选择一个音频文件并打开")

qz_start() {
    "$1" >/dev/null 2>&1 &
    QZ_PID=$!
}

# Quits through the main window's close button and checks that qZ ended with status 0. A click
# that reaches the title bar before the window manager has the window in front is lost: the
# button is clicked again while the window stays; the wait for the end is generous, as qZ saves
# what it holds before it ends, which takes long on a loaded machine.
qz_quit() {
    local attempt i
    for (( attempt = 0; attempt < 3; attempt++ )); do
        qz_activate "$1"
        qz_click_close_button "$1"
        for (( i = 0; i < 100; i++ )); do
            kill -0 "$QZ_PID" 2>/dev/null || break 2
            xdotool getwindowname "$1" >/dev/null 2>&1 || break 2
            sleep 0.1
        done
    done
    for (( i = 0; i < 600; i++ )); do kill -0 "$QZ_PID" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$QZ_PID" 2>/dev/null && qz_fail "the close button did not quit qZ"
    wait "$QZ_PID"
    local status=$?
    QZ_PID=
    [ "$status" -eq 0 ] || qz_fail "qZ ended with status $status"
}

qz_main_window_title() {
    xdotool getwindowname "$(xdotool search --onlyvisible --name '^qZ' | head -n 1)" 2>/dev/null
}

# Keys go to the active window: makes the window $1 the active one, asking again for up to 10 s
# (after a dialog closed, the window manager may hand the focus on late).
qz_activate() {
    local i
    for (( i = 0; i < 100; i++ )); do
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0
        xdotool windowactivate "$1" >/dev/null 2>&1
        sleep 0.1
    done
    return 1
}

# Presses keys as the learner does: makes the window $1 the active one and sends the keys that
# follow to the active window through the X test extension (keys sent to a named window arrive as
# synthetic events, which the framework treats differently from typed ones).
qz_press() {
    local window="$1"; shift
    qz_activate "$window" || { echo "the window $window did not become active for the keys $*" >&2; return 1; }
    xdotool key "$@"
}

# Presses the key $2 in the window $1 until a window titled one of the texts after it shows (a key
# that reaches the window before it has the focus is lost), and prints that window's id.
qz_open_titled_with_key() {
    local window="$1" key="$2"; shift 2
    local opened_titles=("$@")
    qz_press_until "$window" 'qz_wait_titled 0 "${opened_titles[@]}" >/dev/null' "$key" && qz_wait_titled 0 "$@"
}

# Waits up to $1 seconds for no window titled one of the texts after it to be shown.
qz_wait_untitled() {
    local seconds="$1"; shift
    local gone_titles=("$@")
    qz_wait_until "$seconds" '! qz_wait_titled 0 "${gone_titles[@]}" >/dev/null'
}

# Waits up to $2 seconds for the main window's title to match the regular expression $1.
qz_wait_main_title() {
    local pattern="$1" seconds="${2:-20}" i
    for (( i = 0; i < seconds * 10; i++ )); do
        [[ "$(qz_main_window_title)" =~ $pattern ]] && return 0
        sleep 0.1
    done
    return 1
}

# Clicks into the file chooser's file name box, which lies near its bottom edge.
qz_click_file_name_box() {
    local id="$1" x y w h
    x="$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')"
    y="$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')"
    w="$(xwininfo -id "$id" | awk '/Width/ {print $2}')"
    h="$(xwininfo -id "$id" | awk '/Height/ {print $2}')"
    xdotool mousemove "$((x + w * 65 / 100))" "$((y + h - 63))" click 1
}

# Presses Ctrl+N in the main window $1 and types the recording's path $2 into the chooser.
qz_open_recording() {
    local main_window="$1" recording="$2" chooser="" attempt i
    # A key press that reaches the window before it has the focus is lost: press again until
    # the chooser shows (a press while it is open goes to the chooser's modal loop, harmlessly).
    for (( attempt = 0; attempt < 3; attempt++ )); do
        qz_press "$main_window" ctrl+n
        chooser="$(qz_wait_titled 10 "${qz_chooser_titles[@]}")" && break
    done
    [ -n "$chooser" ] || qz_fail "Ctrl+N opened no file chooser"
    qz_screenshot qz-new-course-chooser
    # Now and then the virtual display drops a typed character, and the chooser then stays with a
    # name that matches nothing: the name is typed again, over the old one, up to three times.
    for (( attempt = 0; attempt < 3; attempt++ )); do
        qz_type_into_chooser "$chooser" "$recording" && return 0
    done
    qz_screenshot qz-chooser-stayed
    qz_fail "the file chooser did not close on Return"
}

# Starts qZ ($1), waits for its main window and opens the recording $2 through "New course", as
# the learner does; the title must then match the regular expression $3. Sets main_window.
qz_start_with_course() {
    local app="$1" recording="$2" title="$3"
    qz_start "$app"
    main_window="$(qz_wait_window '^qZ$' 30)" || qz_fail "the main window \"qZ\" did not appear"
    qz_open_recording "$main_window" "$recording"
    qz_wait_main_title "$title" 20 || qz_fail "the title reads \"$(qz_main_window_title)\" after opening"
}

# Types the path $2 into the name box of the chooser $1 and presses Return until the chooser
# closes; false when it is still there.
qz_type_into_chooser() {
    local chooser="$1" path="$2" attempt i
    timeout 10 xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || return 0
    qz_click_file_name_box "$chooser"
    # The window manager holds a click into a window until it has dealt with it, while keys go on
    # at once: a learner's pause between the click and the keys lets the click land first.
    sleep 0.3
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$path"
    qz_screenshot qz-new-course-typed
    # A full path first moves the chooser to the file's folder and a second Return opens the
    # file, but on some runs the first Return opens it at once. Return is pressed only while the
    # chooser is still there: one too many would reach the main window and open a text editor.
    for (( attempt = 0; attempt < 2; attempt++ )); do
        timeout 10 xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || return 0
        xdotool key Return
        for (( i = 0; i < 20; i++ )); do
            qz_wait_titled 0 "${qz_chooser_titles[@]}" >/dev/null || return 0
            sleep 0.1
        done
    done
    return 1
}

# The course text of the open course, once it exists.
qz_course_text() {
    ls "$HOME"/Documents/qz/library/temp/*.xml 2>/dev/null | head -n 1
}

# Sets X, Y, WIDTH and HEIGHT to where window $1 is on the screen (xdotool's own figures are
# off by the window manager's frame).
qz_locate() {
    local info
    info="$(xwininfo -id "$1")"
    X="$(awk '/Absolute upper-left X/ {print $4}' <<< "$info")"
    Y="$(awk '/Absolute upper-left Y/ {print $4}' <<< "$info")"
    WIDTH="$(awk '/Width/ {print $2}' <<< "$info")"
    HEIGHT="$(awk '/Height/ {print $2}' <<< "$info")"
}

# Writes recording $1: $3 tones of $2 whole seconds each (440, 550, 660 and 330 Hz in turn),
# 16-bit mono at 44.1 kHz.
qz_write_tones() {
    local file="$1" seconds="$2" count="$3" frequencies=(440 550 660 330) effects=() i
    for (( i = 0; i < count; i++ )); do
        (( i > 0 )) && effects+=(:)
        effects+=(synth "$seconds" sine "${frequencies[i % 4]}")
    done
    sox -n -r 44100 -b 16 -c 1 "$file" "${effects[@]}" || qz_fail "sox could not make $file"
}

# Writes the lyrics file beside recording $1: the lines after $2, one every $2 whole seconds.
qz_write_lyrics() {
    local lyrics="${1%.*}.lrc" seconds="$2" at=0 line
    shift 2
    : > "$lyrics"
    for line in "$@"; do
        printf '[%02d:%02d.00]%s\n' $(( at / 60 )) $(( at % 60 )) "$line" >> "$lyrics"
        at=$(( at + seconds ))
    done
}

# The colour of a pixel of the screen, as rrggbb.
qz_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 \
        | tr -d '#' | tr 'A-F' 'a-f'
}

# qZ's visible window of the size $1 (as 615x460), if any; not the window manager's frame
# around it, which has the same size.
qz_window_sized() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$QZ_PID" 2>/dev/null); do
        [ "$(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry/ {print $2}')" = "$1" ] && { echo "$id"; return 0; }
    done
    return 1
}

# Writes a settings file that holds the side browser's root $1 only (every other setting takes its
# default): the framework's compressed properties, a magic number, then a zlib stream of the count
# and the key and value texts, each ended by a zero byte.
qz_write_browser_root() {
    mkdir -p "$HOME/Documents/qz/library"
    { printf 'CPRP'; { printf '\001\000\000\000'; printf 'FileBrowseRoot\0%s\0' "$1"; } | pigz -z; } \
        > "$HOME/Documents/qz/library/system.dat" || qz_fail "could not write the settings file"
}

# Starts qZ ($1) with the side browser at the folder "lessons" of the home, holding two tones:
# "1 first.wav" of 2 s and "2 second.wav" of $2 s. Sets lessons and main_window, and locates the
# main window once the window manager has maximised it, as it starts.
qz_start_with_lessons() {
    lessons="$HOME/lessons"
    mkdir -p "$lessons"
    sox -n -r 44100 -c 1 "$lessons/1 first.wav" synth 2 sine 440 || qz_fail "sox could not make the first recording"
    sox -n -r 44100 -c 1 "$lessons/2 second.wav" synth "$2" sine 550 || qz_fail "sox could not make the second recording"
    qz_write_browser_root "$lessons"
    qz_start "$1"
    main_window="$(qz_wait_window '^qZ$' 30)" || qz_fail "the main window \"qZ\" did not appear"
    qz_wait_maximised "$main_window" || qz_fail "the main window was not maximised"
    qz_locate "$main_window"
}

# The side browser of the window that qz_locate found last: it takes the right fifth of the
# window, and its rows (22 px high) start 21 px below the top. Sets BROWSER_X, ROW_X (inside the
# rows' names), FIRST_Y (the middle of the first row) and ROW_W, then waits up to 20 s for the
# folder to be read: the first row shows more than its background.
qz_browser_rows() {
    BROWSER_X=$((X + WIDTH - WIDTH / 5)) ROW_X=$((X + WIDTH - WIDTH / 5 + 60))
    FIRST_Y=$((Y + 21 + 11)) ROW_W=$((WIDTH / 5 - 4))
    local colours i
    for (( i = 0; i < 100; i++ )); do
        colours="$(import -window root -crop "${ROW_W}x20+$BROWSER_X+$((FIRST_Y - 10))" -format '%k' info: 2>/dev/null)"
        [ "${colours:-1}" -gt 1 ] && return 0
        sleep 0.2
    done
    return 1
}

# Moves the mouse from $1, $2 to $3, $4 in $5 steps, $6 seconds apart, as a hand does.
qz_move_in_steps() {
    local step
    for (( step = 1; step <= $5; step++ )); do
        xdotool mousemove "$(($1 + ($3 - $1) * step / $5))" "$(($2 + ($4 - $2) * step / $5))"
        sleep "$6"
    done
}

# A real drag: presses at $1, $2, moves in $5 steps, $6 seconds apart, to $3, $4, and releases,
# with a hand's pauses before the press and the release.
qz_drag() {
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool mousedown 1
    qz_move_in_steps "$@"
    sleep 0.3
    xdotool mouseup 1
}

# A digest of what the screen shows in the rectangle $1 x $2 at $3, $4.
qz_area() {
    import -window root -crop "$1x$2+$3+$4" -depth 8 rgb:- 2>/dev/null | md5sum
}

# Waits up to $1 seconds for the area ($2..) to change from the digest $6.
qz_wait_area_changes() {
    local seconds="$1" was="$6" i; shift
    for (( i = 0; i < seconds * 5; i++ )); do
        [ "$(qz_area "$1" "$2" "$3" "$4")" != "$was" ] && return 0
        sleep 0.2
    done
    return 1
}

# Waits up to 10 s for a window of qZ other than the main window $1 to be the active one; prints it.
qz_wait_active_tool_window() {
    local main_window="$1" i active
    for (( i = 0; i < 100; i++ )); do
        active="$(xdotool getactivewindow 2>/dev/null)"
        if [ -n "$active" ] && [ "$active" != "$main_window" ] \
            && [ "$(xdotool getwindowpid "$active" 2>/dev/null)" = "$QZ_PID" ]; then
            echo "$active"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits up to 10 s for window $1 to be the active one.
qz_wait_active() {
    local i
    for (( i = 0; i < 100; i++ )); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}

# Waits up to 10 s for window $1 to be hidden (unmapped or gone).
qz_wait_hidden() {
    local i
    for (( i = 0; i < 100; i++ )); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    return 1
}

# The managed windows from the bottom of the stack to its top.
qz_stacking() {
    xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r id; do printf '%d\n' "$id"; done
}

# Whether window $1 lies above window $2 in the stack.
qz_above() {
    local order
    order="$(qz_stacking)"
    [ "$(grep -nx "$1" <<< "$order" | cut -d: -f1)" -gt "$(grep -nx "$2" <<< "$order" | cut -d: -f1)" ]
}

# Waits up to $1 seconds for the command $2 (run by eval) to succeed.
qz_wait_until() {
    local seconds="$1" check="$2" i
    for (( i = 0; i <= seconds * 10; i++ )); do
        eval "$check" && return 0
        sleep 0.1
    done
    return 1
}

# Presses the keys after $2 in window $1 until the command $2 (run by eval) succeeds within 10 s,
# three times at most: a key that reaches the window before it has the keyboard is lost. Only for
# keys whose second press does no harm when the first one was lost.
qz_press_until() {
    local window="$1" check="$2" attempt; shift 2
    for (( attempt = 0; attempt < 3; attempt++ )); do
        qz_press "$window" "$@" || continue
        qz_wait_until 10 "$check" && return 0
    done
    return 1
}

# Waits up to $1 seconds (20 unless told) for the open course's course text and prints its path.
qz_wait_course_text() {
    qz_wait_until "${1:-20}" '[ -f "$(qz_course_text)" ]' && qz_course_text
}

# Closes window $1 with the key $2, pressed again while the window stays (a key that reaches it
# before it has the keyboard is lost); false when it is still shown after three presses.
qz_dismiss() {
    local attempt
    for (( attempt = 0; attempt < 3; attempt++ )); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        qz_press "$1" "$2" >/dev/null 2>&1
        qz_wait_hidden "$1" && return 0
    done
    return 1
}

# Waits up to $2 seconds (5 unless told) for window $1 to stop changing on screen: two pictures
# of it a fifth of a second apart are the same. For screenshots that show what a window settled on.
qz_wait_still() {
    local seconds="${2:-5}" was now i
    was="$(import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum)"
    for (( i = 0; i < seconds * 5; i++ )); do
        sleep 0.2
        now="$(import -window "$1" -depth 8 rgb:- 2>/dev/null | md5sum)"
        [ "$now" = "$was" ] && return 0
        was="$now"
    done
    return 1
}

# Waits up to 10 s for window $1 to come to rest where the window manager puts it: framed (unless
# it places itself, as a call-out box does) and at the same place at two reads in a row.
qz_wait_placed() {
    local was="" now framed i
    for (( i = 0; i < 50; i++ )); do
        framed=1
        xwininfo -id "$1" 2>/dev/null | grep -q "Override Redirect State: yes" \
            || xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = || framed=0
        now="$(xdotool getwindowgeometry "$1" 2>/dev/null | grep Position)"
        [ "$framed" = 1 ] && [ -n "$now" ] && [ "$now" = "$was" ] && return 0
        was="$now"
        sleep 0.2
    done
    return 1
}

# Waits up to $2 seconds (20 unless told) for the window manager to have maximised window $1,
# as qZ's main window starts.
qz_wait_maximised() {
    local state i
    for (( i = 0; i <= ${2:-20} * 10; i++ )); do
        state="$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)"
        [[ "$state" == *_NET_WM_STATE_MAXIMIZED_VERT* && "$state" == *_NET_WM_STATE_MAXIMIZED_HORZ* ]] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to $1 seconds for the main window "qZ" of the qZ that qz_start started and prints its
# id. A qZ still closing after an earlier try on the same display may show its own for a moment.
qz_wait_own_main_window() {
    local seconds="$1" id i
    for (( i = 0; i < seconds * 10; i++ )); do
        id="$(xdotool search --all --onlyvisible --pid "$QZ_PID" --name '^qZ$' 2>/dev/null | head -n 1)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
