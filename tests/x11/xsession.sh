#!/usr/bin/env bash
# Runs one test program inside a private X session: Xvfb, openbox with a configuration that
# leaves Alt+Space free, and, when KUROLO_X11_TRAY=1, a tray host.
# Usage: xsession.sh PROGRAM [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${KUROLO_X11_SCREEN:-1920x1080x24}" -nolisten tcp -ac +extension XInputExtension \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "xsession: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

if [ "${KUROLO_X11_WM:-1}" = "1" ]; then
    openbox --config-file "$here/openbox-rc.xml" >"$work/openbox.log" 2>&1 &
    pids+=($!)
    # Wait until the window manager owns the screen; a loaded machine can take seconds.
    wm_up=0
    for _ in $(seq 600); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            wm_up=1
            break
        fi
        sleep 0.05
    done
    if [ "$wm_up" != 1 ]; then
        echo "xsession: openbox did not take the screen" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
fi
if [ "${KUROLO_X11_TRAY:-0}" = "1" ]; then
    if [ "${KUROLO_X11_WM:-1}" = "1" ]; then
        tint2 -c "$here/tint2rc" >"$work/tray.log" 2>&1 &
    else
        trayer --edge top --align right --widthtype request --height 32 >"$work/tray.log" 2>&1 &
    fi
    pids+=($!)
    # The tray selection has an owner once the host is ready.
    for _ in $(seq 600); do
        xdotool search --class tint2 >/dev/null 2>&1 && break
        xdotool search --class trayer >/dev/null 2>&1 && break
        sleep 0.05
    done
    sleep 0.3
fi

"$@"
status=$?
exit $status
