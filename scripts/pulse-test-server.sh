#!/usr/bin/env bash
# A PulseAudio server of the tests' own: its own runtime folder, socket and modules, nothing of a
# desktop's sound set-up. As root PulseAudio warns that it is not meant to run so, and runs.
#
#   scripts/pulse-test-server.sh start DIR [RATE]   starts it with its files in DIR and a null
#       sink "purmok_test" of RATE (44100 unless given) samples per second, 16-bit mono; returns
#       once it takes clients, or fails
#   scripts/pulse-test-server.sh stop DIR           stops the server started in DIR, if it runs
#
# Clients reach it with PULSE_SERVER=unix:DIR/native; the sink's monitor is purmok_test.monitor.
set -euo pipefail

usage() {
    echo "usage: $0 start DIR [RATE] | stop DIR" >&2
    exit 2
}
[[ $# -ge 2 ]] || usage
command=$1
dir=$2
rate=${3:-44100}
# Seconds a start or a stop may take.
limit=10

stop_server() {
    [[ -s $dir/pid ]] || return 0
    local pid
    pid=$(<"$dir/pid")
    rm -f "$dir/pid"
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq $((limit * 20))); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
}

case $command in
start)
    mkdir -p "$dir/runtime" "$dir/state" "$dir/config"
    stop_server
    rm -f "$dir/native"
    # -n: only the modules named here. No D-Bus, no shared memory with clients, no idle exit.
    env PULSE_RUNTIME_PATH="$dir/runtime" PULSE_STATE_PATH="$dir/state" HOME="$dir" \
        XDG_CONFIG_HOME="$dir/config" DBUS_SESSION_BUS_ADDRESS=disabled: \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
        --log-target=stderr \
        -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        -L "module-null-sink sink_name=purmok_test rate=$rate format=s16le channels=1" \
        </dev/null >>"$dir/server.log" 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq $((limit * 20))); do
        if PULSE_SERVER="unix:$dir/native" pactl list short sinks 2>/dev/null | grep -q purmok_test; then
            exit 0
        fi
        if ! kill -0 "$(<"$dir/pid")" 2>/dev/null; then
            break
        fi
        sleep 0.05
    done
    echo "$0: the PulseAudio server did not start; its log:" >&2
    cat "$dir/server.log" >&2 || true
    stop_server
    exit 1
    ;;
stop)
    stop_server
    ;;
*)
    usage
    ;;
esac
