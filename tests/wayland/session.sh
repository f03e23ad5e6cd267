#!/usr/bin/env bash
# Runs one test program inside a private Wayland session: weston with XWayland, two outputs side
# by side (1920x1080 each), as a user's desktop session would give it (WAYLAND_DISPLAY and
# DISPLAY both set, XDG_SESSION_TYPE=wayland).
#
# weston runs on its X11 back end inside a private Xvfb, which stands in for the monitors and the
# input devices: the headless back end has no seat, and XWayland crashes on the first pointer
# event there. Tests press keys and click through the outer server (KUROLO_WAYLAND_INPUT, an X
# display for xdotool), so every event goes through the compositor's seat as a user's would.
# Exits 77 (skipped) when weston or XWayland is not installed or weston cannot start.
# Usage: session.sh PROGRAM [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "wayland session skipped: $*" >&2
    exit 77
}

if [ -z "${KUROLO_WAYLAND_INNER:-}" ]; then
    command -v weston >/dev/null || skip "weston is not installed"
    command -v Xwayland >/dev/null || skip "Xwayland is not installed"
    # The outer X server, without a window manager: two monitors' worth of pixels.
    KUROLO_WAYLAND_INNER=1 KUROLO_X11_WM=0 KUROLO_X11_TRAY=0 KUROLO_X11_SCREEN=3840x1080x24 \
        exec "$here/../x11/xsession.sh" "$0" "$@"
fi
unset KUROLO_WAYLAND_INNER KUROLO_X11_WM KUROLO_X11_SCREEN

work=$(mktemp -d)
weston_pid=
cleanup() {
    [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

outer=$DISPLAY
socket="kurolo-wayland-$$"
weston --backend=x11-backend.so --use-pixman --output-count=2 --width=1920 --height=1080 \
    --xwayland --socket="$socket" --idle-time=0 --no-config --log="$work/weston.log" \
    >"$work/weston.out" 2>&1 &
weston_pid=$!

# XWayland's display is the first free one; weston says which once it listens.
xdisplay=
for _ in $(seq 600); do
    xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null)
    [ -n "$xdisplay" ] && [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.05
done
if [ -z "$xdisplay" ] || ! kill -0 "$weston_pid" 2>/dev/null; then
    cat "$work/weston.log" "$work/weston.out" >&2
    skip "weston did not start"
fi

# weston opens one outer window per output, both at the origin: put the second beside the first,
# so the outer server's coordinates are the compositor's.
for _ in $(seq 600); do
    second=$(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor - screen1".*/\1/p')
    [ -n "$second" ] && break
    sleep 0.05
done
if [ -z "$second" ]; then
    echo "wayland session: weston opened no second output" >&2
    cat "$work/weston.log" >&2
    exit 1
fi
xdotool windowmove --sync "$second" 1920 0

export KUROLO_WAYLAND_INPUT="$outer"
export WAYLAND_DISPLAY="$socket"
export DISPLAY="$xdisplay"
export XDG_SESSION_TYPE=wayland
export XDG_CURRENT_DESKTOP="${KUROLO_WAYLAND_DESKTOP:-weston}"
unset KUROLO_XVFB_PID
# No session bus unless the test brings its own (tests/portal/portal-session.sh): the program
# would ask the machine's desktop portal otherwise.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
# The test program itself talks X; the program under test chooses for itself.
export QT_QPA_PLATFORM=xcb

# XWayland starts at its first client; its window manager is weston's.
wm_up=0
for _ in $(seq 600); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        wm_up=1
        break
    fi
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.05
done
if [ "$wm_up" != 1 ]; then
    echo "wayland session: XWayland did not come up on $DISPLAY" >&2
    cat "$work/weston.log" "$work/weston.out" >&2
    exit 1
fi

"$@"
status=$?
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    echo "--- weston log" >&2
    grep -v '^ ' "$work/weston.log" | tail -n 15 >&2
fi
exit $status
