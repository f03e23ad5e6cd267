#include "platform/x11/WheelGrab.h"

#include "platform/core/Log.h"
#include "platform/x11/XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {
namespace {

constexpr quint8 kWheelUp = 4;
constexpr quint8 kWheelDown = 5;

} // namespace

class WheelGrab::Filter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const quint8 type = event->response_type & 0x7f;
        if (type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE)
            return false;
        auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
        if (button->event != root || (button->detail != kWheelUp && button->detail != kWheelDown))
            return false;
        // Each notch is a press and a release; the press is the turn.
        if (type == XCB_BUTTON_PRESS) {
            // The grab may end before the queued call runs: then the call does nothing.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [weak = std::weak_ptr<std::function<void(bool)>>(turned),
                 down = button->detail == kWheelDown] {
                    if (const auto call = weak.lock(); call && *call)
                        (*call)(down);
                },
                Qt::QueuedConnection);
        }
        return true;
    }

    void ungrab() {
        for (quint8 b : {kWheelUp, kWheelDown})
            xcb_ungrab_button(connection, b, root, XCB_MOD_MASK_ANY);
        xcb_flush(connection);
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::shared_ptr<std::function<void(bool)>> turned;
};

WheelGrab::WheelGrab(std::function<void(bool down)> turned) {
    const XConnection* x = XConnection::app();
    if (!x || !QCoreApplication::instance())
        return;
    auto filter = std::make_unique<Filter>();
    filter->connection = x->connection();
    filter->root = x->root();
    filter->turned = std::make_shared<std::function<void(bool)>>(std::move(turned));
    bool refused = false;
    for (quint8 b : {kWheelUp, kWheelDown}) {
        const xcb_void_cookie_t cookie = xcb_grab_button_checked(
            filter->connection, 0, filter->root,
            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE, XCB_GRAB_MODE_ASYNC,
            XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, b, XCB_MOD_MASK_ANY);
        if (xcb_generic_error_t* error = xcb_request_check(filter->connection, cookie)) {
            qCDebug(lcPlatform) << "wheel grab refused, X error" << error->error_code;
            refused = true;
            free(error);
        }
    }
    if (refused) {
        // Ungrabbing what another client holds leaves that client's grab alone.
        filter->ungrab();
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    m_filter = std::move(filter);
}

WheelGrab::~WheelGrab() {
    if (!m_filter)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
    m_filter->turned.reset();
    m_filter->ungrab();
}

} // namespace platform
