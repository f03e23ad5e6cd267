#pragma once

#include "platform/x11/WindowSystem.h"

#include <QStringList>

// The window system under a ring window in a test without a display: nothing reaches a server.
// The window's shape and the work area are kept as values, the snapshot is white, the focus
// never arrives, and every call is named in calls, in order.
class FakeWindowSystem final : public platform::WindowSystem {
public:
    QStringList calls;
    QRegion shape;               // the latest setShape
    QRect area{0, 0, 1024, 768}; // what workArea answers
    QPoint pointer;              // the latest warpPointer
    QRegion presented;           // every region present put on the window

    void prepare(QWidget& window) override;
    void prepareShow(QWidget& window) override;
    QRect workArea(const QWidget& window) override;
    QImage grabScreen(const QRect& area) override;
    void setShape(QWidget& window, const QRegion& shape) override;
    void warpPointer(QPoint screenPos) override;
    // Qt's pointer position, not recorded in calls.
    platform::PointerWhereabouts pointerWhereabouts() override;
    void activate(QWidget& window) override;
    bool waitForFocus(QWidget& window, int timeoutMs) override;
    void present(QWidget& window, const QImage& image, const QRegion& region) override;
};
