# SPDX-License-Identifier: MIT
# Sourced by scripts that need a private X server: `start_private_xvfb WxHxD LOGFILE` starts
# Xvfb, sets DISPLAY and xvfb_pid, and fails after five tries.
# Other X servers come and go on this machine, some on fixed low numbers: take an unused
# number well above them, and replace a server that does not answer.

try_xvfb() {
    n=$((($$ * 7 + $1 * 101) % 700 + 200))
    [ ! -e "/tmp/.X$n-lock" ] || return 1
    Xvfb ":$n" -screen 0 "$2" -nolisten tcp 2>"$3" &
    xvfb_pid=$!
    i=0
    while [ $i -lt 100 ]; do
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then
            export DISPLAY=":$n"
            return 0
        fi
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        sleep 0.1
        i=$((i + 1))
    done
    kill "$xvfb_pid" 2>/dev/null || true
    return 1
}

start_private_xvfb() {
    attempt=1
    until try_xvfb $attempt "$1" "$2"; do
        attempt=$((attempt + 1))
        if [ $attempt -gt 5 ]; then
            cat "$2" >&2
            echo "no X server" >&2
            return 1
        fi
    done
}
