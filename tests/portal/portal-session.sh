#!/usr/bin/env bash
# Runs a program with a private session bus on which the real front end of the desktop portal
# (xdg-desktop-portal) runs with the tests' own back end for global shortcuts, which it finds
# through the portals folder beside this script (XDG_DESKTOP_PORTAL_DIR, UseIn= matching
# XDG_CURRENT_DESKTOP=kurolotest, as xdg-desktop-portal 1.16 chooses back ends).
# Exits 77 (skipped) when xdg-desktop-portal is not installed.
# Usage: portal-session.sh BACKEND PROGRAM [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
frontend=/usr/libexec/xdg-desktop-portal
if [ ! -x "$frontend" ]; then
    echo "portal session skipped: xdg-desktop-portal is not installed" >&2
    exit 77
fi
backend=$1
shift

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=3 3>"$work/address" \
    2>"$work/bus.log" &
pids+=($!)
for _ in $(seq 200); do
    [ -s "$work/address" ] && break
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/address")
export DBUS_SESSION_BUS_ADDRESS

owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}
wait_for() {
    for _ in $(seq 400); do
        owned "$1" && return 0
        sleep 0.05
    done
    echo "portal session: $1 did not come up" >&2
    cat "$work"/*.log >&2
    exit 1
}

"$backend" >"$work/backend.log" 2>&1 &
pids+=($!)
wait_for org.freedesktop.impl.portal.desktop.kurolotest
XDG_DESKTOP_PORTAL_DIR="$here/portals" XDG_CURRENT_DESKTOP=kurolotest "$frontend" -r \
    >"$work/frontend.log" 2>&1 &
pids+=($!)
wait_for org.freedesktop.portal.Desktop

"$@"
status=$?
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    echo "--- portal front end" >&2
    tail -n 20 "$work/frontend.log" >&2
fi
exit $status
