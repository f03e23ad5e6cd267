#pragma once

#include <QString>

// Input in the Wayland test session as a user gives it: xdotool on the outer X server that
// weston runs on (KUROLO_WAYLAND_INPUT), so that the compositor's seat routes every event.
// Waits a moment after, for the compositor and XWayland to pass it on.
bool WaylandInput(const QString& xdotoolCommands);
// Key presses that way ("Escape", "alt+space").
bool WaylandKeys(const QString& keys);
