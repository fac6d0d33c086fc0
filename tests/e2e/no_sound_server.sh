#!/usr/bin/env bash
# Started where no JACK server runs, qZ opens its window and keeps its standard error for what
# the learner must know: the JACK library's own attempts to reach a server are not printed.
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
app="$1"
qz_make_home

errors="$QZ_HOME/errors.txt"
JACK_DEFAULT_SERVER="qz-no-server-$$" JACK_NO_START_SERVER=1 "$app" >/dev/null 2>"$errors" &
QZ_PID=$!
main_window="$(qz_wait_window '^qZ' 60)" || qz_fail "qZ showed no window"
qz_quit "$main_window"

if grep -qi "jack\|server socket\|connect to server" "$errors"; then
    qz_fail "the JACK library spoke on standard error: $(head -c 400 "$errors")"
fi
echo "PASS"
