#!/usr/bin/env bash
# Runs one test program inside a private X session: Xvfb, openbox with a configuration that
# leaves Alt+Space free, and, when KUROLO_X11_TRAY=1, a tray host.
# KUROLO_X11_OPENBOX=stock runs openbox with the configuration it ships instead, which holds
# Alt+Space itself, as a new user's desktop does. KUROLO_X11_COMPOSITOR=picom runs picom with
# its XRender backend (no GL on Xvfb) and no configuration of the user's; its pid is in
# KUROLO_COMPOSITOR_PID, so a test can take it away. KUROLO_X11_NO_SHM=1 starts the server
# without MIT-SHM, as a remote one is.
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

# A display number of our own, drawn at random: a number another session has just given up can
# still have its old server tearing down its socket, which would cut the new server off.
started=0
for _ in $(seq 20); do
    n=$((RANDOM % 30000 + 100))
    [ -e "/tmp/.X$n-lock" ] && continue
    rm -f "$work/display"
    exec 3>"$work/display"
    shm=()
    [ "${KUROLO_X11_NO_SHM:-}" = 1 ] && shm=(-extension MIT-SHM)
    Xvfb ":$n" -displayfd 3 -screen 0 "${KUROLO_X11_SCREEN:-1920x1080x24}" -nolisten tcp -ac \
        +extension XInputExtension "${shm[@]}" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 600); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    if [ -s "$work/display" ]; then
        pids+=("$xvfb")
        started=1
        break
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
done
if [ "$started" != 1 ]; then
    echo "xsession: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
# Benchmarks read the server's CPU time from it.
export KUROLO_XVFB_PID="$xvfb"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# The server answers before anything else is started.
for _ in $(seq 600); do
    xprop -root -len 0 >/dev/null 2>&1 && break
    sleep 0.05
done

openbox_rc="$here/openbox-rc.xml"
if [ "${KUROLO_X11_OPENBOX:-}" = "stock" ]; then
    openbox_rc=/etc/xdg/openbox/rc.xml
    export KUROLO_X11_OPENBOX
fi
if [ "${KUROLO_X11_WM:-1}" = "1" ]; then
    # Wait until the window manager owns the screen; a loaded machine can take seconds, and a
    # window manager that gave up early is started again.
    wm_up=0
    for _ in $(seq 3); do
        openbox --config-file "$openbox_rc" >"$work/openbox.log" 2>&1 &
        wm=$!
        for _ in $(seq 600); do
            if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
                wm_up=1
                break
            fi
            kill -0 "$wm" 2>/dev/null || break
            sleep 0.05
        done
        [ "$wm_up" = 1 ] && break
        kill "$wm" 2>/dev/null
        wait "$wm" 2>/dev/null
        sleep 0.2
    done
    if [ "$wm_up" != 1 ]; then
        echo "xsession: openbox did not take the screen on $DISPLAY" >&2
        cat "$work/openbox.log" "$work/xvfb.log" >&2
        exit 1
    fi
    pids+=("$wm")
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

if [ "${KUROLO_X11_COMPOSITOR:-}" = "picom" ]; then
    picom --config /dev/null --backend xrender >"$work/picom.log" 2>&1 &
    cm=$!
    pids+=("$cm")
    export KUROLO_COMPOSITOR_PID="$cm"
    # picom owns the compositing selection once its own window is there.
    cm_up=0
    for _ in $(seq 600); do
        if xdotool search --class '^picom$' >/dev/null 2>&1; then
            cm_up=1
            break
        fi
        kill -0 "$cm" 2>/dev/null || break
        sleep 0.05
    done
    if [ "$cm_up" != 1 ]; then
        echo "xsession: picom did not start on $DISPLAY" >&2
        cat "$work/picom.log" >&2
        exit 1
    fi
    sleep 0.2
fi

"$@"
status=$?
exit $status
