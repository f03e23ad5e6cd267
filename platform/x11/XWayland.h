#pragma once

#include <QPoint>
#include <QRect>

#include <optional>

// The X server is XWayland, the X side of a Wayland compositor: the compositor, not an X window
// manager, decides about focus and stacking, the root window shows nothing of the desktop, and
// XWayland sees the pointer only while it is over one of its own windows.
namespace platform {

// The program's X connection goes to XWayland (its XWAYLAND extension); false without X.
bool OnXWayland();

// Where the pointer is, in root coordinates; nothing when XWayland does not know it (the pointer
// is over a Wayland surface, so the position the server keeps is the last one it saw).
std::optional<QPoint> KnownPointer();

// The root-coordinate frame of the top-level X window that holds the input focus; nothing when
// the focus is on no X window (or on a Wayland surface).
std::optional<QRect> FocusedWindowFrame();

} // namespace platform
