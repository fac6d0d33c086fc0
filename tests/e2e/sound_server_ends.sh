#!/usr/bin/env bash
# The sound server ends while a sentence plays with the course loop on, as when a headset is
# unplugged: qZ must tell the learner once, stop playing, and, once a server runs again, play on
# the next Space through ports of its own on it. The server is a JACK dummy server under a private
# name of this test; the machine-wide one is never touched.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

server="qz-e2e-$$-$RANDOM"
export JACK_DEFAULT_SERVER="$server"
export JACK_NO_START_SERVER=1
JACKD_PID=

start_server() {
    jackd -n "$server" --no-realtime -d dummy -r 44100 -p 512 >/dev/null 2>&1 &
    JACKD_PID=$!
    jack_wait -s "$server" -w -t 20 >/dev/null 2>&1 || qz_fail "the private JACK server did not start"
}

end_server() {
    kill -TERM "$JACKD_PID" 2>/dev/null
    wait "$JACKD_PID" 2>/dev/null
    JACKD_PID=
}

cleanup_all() {
    [ -n "$JACKD_PID" ] && end_server
    qz_cleanup
}
trap cleanup_all EXIT

# The output ports connected to the private server's playback ports: only qZ has any there. Now
# and then the listing comes back empty while the ports are there, so a port seen once counts.
qz_connected_ports() {
    timeout 5 jack_lsp -s "$server" -c 2>/dev/null \
        | awk '/^[^ \t]/ {port=$0; next} port !~ /^system:/ && /system:playback/ {print port}' | sort -u
}

# Waits up to $1 seconds for a box titled "Ah oh" and prints its id.
ah_oh_box() {
    qz_wait_titled "$1" "Ah oh" "啊哦"
}

close_box() {
    qz_dismiss "$1" Return || qz_fail "the box did not close on Return"
}

# Waits up to $1 seconds for the main window to change on screen (the play cursor moving on).
window_changes() {
    local seconds="$1" first now i
    first="$(import -window "$main_window" -depth 8 rgb:- 2>/dev/null | md5sum)"
    for (( i = 0; i < seconds * 5; i++ )); do
        sleep 0.2
        now="$(import -window "$main_window" -depth 8 rgb:- 2>/dev/null | md5sum)"
        [ "$now" != "$first" ] && return 0
    done
    return 1
}

recording="$HOME/server.wav"
qz_write_tones "$recording" 3 3
qz_write_lyrics "$recording" 3 "First line" "Second line" "Third line"

start_server
qz_start "$app"
main_window="$(qz_wait_window '^qZ$' 60)" || qz_fail "the main window \"qZ\" did not appear"
qz_open_recording "$main_window" "$recording"
qz_wait_main_title '^qZ - server ' 30 || qz_fail "the title reads \"$(qz_main_window_title)\" after opening"
qz_activate "$main_window"

# Play from the first sentence: without a loop it plays on through the three.
qz_press "$main_window" ctrl+Home space
qz_wait_until 10 '[ -n "$(qz_connected_ports)" ]' || qz_fail "qZ has no ports connected on the server"
window_changes 10 || qz_fail "nothing moved while playing"
qz_screenshot qz-server-playing

# The server ends while the sentence plays: one box.
end_server
box="$(ah_oh_box 30)" || { qz_screenshot qz-server-ended; qz_fail "no box after the server ended"; }
qz_screenshot qz-server-ended-box
close_box "$box"
kill -0 "$QZ_PID" 2>/dev/null || qz_fail "qZ ended with the server"

# Space with no server: qZ says that no device can be opened. Once that box is answered, qZ has
# also dealt with all that the server's end told it: no other box stands.
qz_press "$main_window" space
box="$(ah_oh_box 30)" || qz_fail "Space with no server said nothing"
close_box "$box"
ah_oh_box 0 >/dev/null && qz_fail "a second box came after the server ended"

# A server again: Space plays, through ports of qZ's own on it, with no box.
start_server
qz_activate "$main_window"
qz_press "$main_window" space
qz_wait_until 20 '[ -n "$(qz_connected_ports)" ]' \
    || { qz_screenshot qz-server-again; qz_fail "qZ has no ports on the new server after Space"; }
window_changes 10 || qz_fail "nothing moved after the server came back"
ah_oh_box 0 >/dev/null && qz_fail "Space after the server came back showed a box"
qz_screenshot qz-server-again-playing
qz_press "$main_window" space

qz_quit "$main_window"
echo "PASS"
