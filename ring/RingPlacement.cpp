/*
 * Works out which monitor the ring belongs on and where its centre falls in the window.
 * CurrentMonitors reads the screens from Qt; PlaceRing and FollowedPoint work only on the values
 * passed in, so they can run on made-up monitor lists.
 */
#include "ring/RingPlacement.h"

#include <QGuiApplication>
#include <QScreen>

namespace RingPlacement {
namespace {

int MonitorAt(const QList<Monitor>& monitors, QPoint p, int fallback) {
    for (int i = 0; i < monitors.size(); ++i)
        if (monitors[i].geometry.contains(p))
            return i;
    return fallback;
}

} // namespace

Place PlaceRing(const QList<Monitor>& monitors, int primary, QPoint pointer, QPoint storedCentre,
                QSize primarySize) {
    // With no monitors known, the primary size at the origin serves as work area and the stored
    // centre is returned unclamped.
    if (monitors.isEmpty())
        return {QRect(QPoint(0, 0), primarySize), storedCentre};
    primary = qBound(0, primary, int(monitors.size()) - 1);
    // The default is recognised by value alone: on a 1920 x 1080 primary, a centre stored as
    // exactly (960, 540) follows the pointer too.
    const bool followsPointer =
        storedCentre == QPoint(primarySize.width() / 2, primarySize.height() / 2);
    // A point on no monitor, such as one on a screen since unplugged, falls back to the primary.
    const int at = MonitorAt(monitors, followsPointer ? pointer : storedCentre, primary);
    const Monitor& m = monitors[at];
    const QRect area = m.workArea.isEmpty() ? m.geometry : m.workArea;
    QPoint centre = followsPointer ? QPoint(m.geometry.x() + m.geometry.width() / 2,
                                            m.geometry.y() + m.geometry.height() / 2)
                                   : storedCentre;
    centre.setX(qBound(area.left(), centre.x(), area.right()));
    centre.setY(qBound(area.top(), centre.y(), area.bottom()));
    // If the work area starts at y 40, a stored centre of (100, 10) is first clamped to (100, 40)
    // and then returned as (100, 0).
    return {area, centre - area.topLeft()};
}

QPoint FollowedPoint(const QList<Monitor>& monitors, int primary, std::optional<QPoint> pointer,
                     std::optional<QRect> focusedFrame) {
    if (pointer)
        return *pointer;
    if (monitors.isEmpty())
        return {};
    // The fallback of -1 marks a frame whose middle is on no monitor.
    if (focusedFrame && MonitorAt(monitors, focusedFrame->center(), -1) >= 0)
        return focusedFrame->center();
    return monitors[qBound(0, primary, int(monitors.size()) - 1)].geometry.center();
}

Monitors CurrentMonitors() {
    Monitors current;
    // Without a GUI application there are no screens to ask, and the empty list leads PlaceRing to
    // its first return.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return current;
    const QScreen* first = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        // Taken before the append, the list's size is the index this screen is about to get.
        if (s == first)
            current.primary = int(current.monitors.size());
        current.monitors.append({s->geometry(), s->availableGeometry()});
    }
    return current;
}

} // namespace RingPlacement
