#include "ring/RingPlacement.h"

#include "platform/x11/XWayland.h"

#include <QCursor>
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
    if (monitors.isEmpty())
        return {QRect(QPoint(0, 0), primarySize), storedCentre};
    primary = qBound(0, primary, int(monitors.size()) - 1);
    const bool followsPointer =
        storedCentre == QPoint(primarySize.width() / 2, primarySize.height() / 2);
    const int at = MonitorAt(monitors, followsPointer ? pointer : storedCentre, primary);
    const Monitor& m = monitors[at];
    const QRect area = m.workArea.isEmpty() ? m.geometry : m.workArea;
    QPoint centre = followsPointer ? QPoint(m.geometry.x() + m.geometry.width() / 2,
                                            m.geometry.y() + m.geometry.height() / 2)
                                   : storedCentre;
    centre.setX(qBound(area.left(), centre.x(), area.right()));
    centre.setY(qBound(area.top(), centre.y(), area.bottom()));
    return {area, centre - area.topLeft()};
}

QPoint FollowedPoint(const QList<Monitor>& monitors, int primary, std::optional<QPoint> pointer,
                     std::optional<QRect> focusedFrame) {
    if (pointer)
        return *pointer;
    if (monitors.isEmpty())
        return {};
    if (focusedFrame && MonitorAt(monitors, focusedFrame->center(), -1) >= 0)
        return focusedFrame->center();
    return monitors[qBound(0, primary, int(monitors.size()) - 1)].geometry.center();
}

QPoint CurrentFollowedPoint(const QList<Monitor>& monitors, int primary) {
    if (!platform::OnXWayland())
        return QCursor::pos();
    const std::optional<QPoint> pointer = platform::KnownPointer();
    return FollowedPoint(monitors, primary, pointer,
                         pointer ? std::nullopt : platform::FocusedWindowFrame());
}

QList<Monitor> CurrentMonitors(int* primary) {
    QList<Monitor> monitors;
    *primary = 0;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return monitors;
    const QScreen* first = QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s == first)
            *primary = int(monitors.size());
        monitors.append({s->geometry(), s->availableGeometry()});
    }
    return monitors;
}

} // namespace RingPlacement
