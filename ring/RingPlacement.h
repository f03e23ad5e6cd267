#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where the ring goes at a show when the desktop has several monitors. The stored centre is
// in virtual-desktop coordinates; the default centre (the primary screen's middle, which the
// settings put in place of the stored "0") follows the pointer: the middle of the monitor under
// it. The window covers the work area of the monitor that holds the centre, and the centre is
// kept inside that work area.
namespace RingPlacement {

struct Monitor {
    QRect geometry;
    QRect workArea;
};

struct Place {
    QRect workArea; // the window's geometry, in virtual-desktop coordinates
    QPoint centre;  // the ring centre in window coordinates
};

// monitors[primary] is the primary monitor; primarySize is the size the settings were
// checked against.
Place PlaceRing(const QList<Monitor>& monitors, int primary, QPoint pointer, QPoint storedCentre,
                QSize primarySize);

// The point the default centre follows: the pointer where the window system knows it; else
// (XWayland, the pointer over a Wayland surface) the middle of the focused window's frame when
// that lies on a monitor, else the middle of the primary monitor.
QPoint FollowedPoint(const QList<Monitor>& monitors, int primary, std::optional<QPoint> pointer,
                     std::optional<QRect> focusedFrame);

// The monitors (RandR monitors, as Qt's screens) and the primary's index in them.
struct Monitors {
    QList<Monitor> monitors;
    int primary = 0;
};
Monitors CurrentMonitors();

} // namespace RingPlacement
