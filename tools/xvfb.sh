# SPDX-License-Identifier: MIT
# Sourced by scripts that run programs in a private scratch folder, most of them on a private
# X server:
#   private_scratch              makes $scratch and its private runtime folder $scratch/runtime
#                                (mode 0700, exported as XDG_RUNTIME_DIR); at exit, or on INT or
#                                TERM, every process handed to end_at_exit is ended, newest
#                                first, then the X server, and $scratch is removed
#   start_private_xvfb WxHxD [LOG]  starts Xvfb (log: LOG, else $scratch/xvfb.log), sets DISPLAY
#                                and xvfb_pid, and fails after five tries
#   end_at_exit PID              the process is ended at exit
#   forget_pid PID               no longer: call it once the process has been waited for, since
#                                its number may then be reused
#   wait_until CONDITION [SECONDS]  evaluates the shell condition every 0.1 s until it holds;
#                                fails after SECONDS (10)
# Other X servers come and go on this machine, some on fixed low numbers: take an unused
# number well above them, and replace a server that does not answer.

try_xvfb() {
    n=$((($$ * 7 + $1 * 101) % 700 + 200))
    # A number is taken while its lock file names a live process. A server that was killed
    # (the display-loss tests kill theirs) leaves its lock behind, which Xvfb itself clears.
    xvfb_lock="/tmp/.X$n-lock"
    if [ -e "$xvfb_lock" ] && kill -0 "$(tr -d ' \n' <"$xvfb_lock" 2>/dev/null)" 2>/dev/null; then
        return 1
    fi
    Xvfb ":$n" -screen 0 "$2" -nolisten tcp 2>"$3" &
    xvfb_pid=$!
    # The lock file must name our server: a dying server of someone else's can still answer
    # on that number while ours gives up.
    wait_until 'xdpyinfo -display ":$n" >/dev/null 2>&1 || ! kill -0 "$xvfb_pid" 2>/dev/null' &&
        xdpyinfo -display ":$n" >/dev/null 2>&1 &&
        [ "$(tr -d ' \n' <"$xvfb_lock" 2>/dev/null)" = "$xvfb_pid" ] &&
        export DISPLAY=":$n" && return 0
    kill "$xvfb_pid" 2>/dev/null || true
    return 1
}

start_private_xvfb() {
    log=${2:-$scratch/xvfb.log}
    attempt=1
    until try_xvfb $attempt "$1" "$log"; do
        attempt=$((attempt + 1))
        if [ $attempt -gt 5 ]; then
            cat "$log" >&2 2>/dev/null || true
            echo "no X server" >&2
            return 1
        fi
    done
}

wait_until() {
    waited=0
    until eval "$1"; do
        waited=$((waited + 1))
        [ $waited -lt $((${2:-10} * 10)) ] || return 1
        sleep 0.1
    done
}

end_at_exit() {
    private_pids="$1 ${private_pids:-}"
}

forget_pid() {
    kept=""
    for pid in ${private_pids:-}; do
        [ "$pid" = "$1" ] || kept="$kept $pid"
    done
    private_pids=$kept
}

private_cleanup() {
    for pid in ${private_pids:-} ${xvfb_pid:-}; do
        kill "$pid" 2>/dev/null || true
    done
    private_pids="" xvfb_pid=""
    [ -z "${scratch:-}" ] || rm -rf "$scratch"
    scratch=""
}

private_scratch() {
    scratch=$(mktemp -d)
    # Exit at a signal, so that the EXIT trap cleans up once and the script does not go on.
    trap private_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    mkdir "$scratch/runtime"
    chmod 700 "$scratch/runtime"
    export XDG_RUNTIME_DIR="$scratch/runtime"
}
