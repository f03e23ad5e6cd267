#!/usr/bin/env bash
# Runs one test program against a private PulseAudio server whose only sink is a null sink
# "kt" (44.1 kHz stereo); the test records its monitor to hear what was played.
# Works as root and as a normal user. Usage: pulse-session.sh PROGRAM [ARGS...]
set -u
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Keep the daemon and the clients away from the user's own session and configuration.
mkdir -m 700 -p "$work/runtime" "$work/home" "$work/state"
export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/home/.config"
export PULSE_RUNTIME_PATH="$work/runtime" PULSE_STATE_PATH="$work/state"
export PULSE_SERVER="unix:$work/native"
unset DISPLAY DBUS_SESSION_BUS_ADDRESS

pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=no --realtime=no --high-priority=no --log-target=stderr --log-level=warn \
    -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" \
    -L "module-null-sink sink_name=kt rate=44100 channels=2" \
    >"$work/pulse.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.05
done
if ! pactl info >/dev/null 2>&1; then
    echo "pulse-session: PulseAudio did not start" >&2
    cat "$work/pulse.log" >&2
    exit 1
fi

"$@"
status=$?
exit $status
