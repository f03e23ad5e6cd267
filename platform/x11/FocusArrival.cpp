/*
 * Watches the application's native X events for focus-in on one window and calls a function for
 * each. The filter is installed from construction to destruction and never consumes an event, so
 * Qt handles the same one afterwards. The function runs directly inside the event dispatch, not
 * queued.
 */
#include "platform/x11/FocusArrival.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace platform {

FocusArrival::FocusArrival(QObject* parent, quint64 window, std::function<void()> arrived)
    : QObject(parent), m_window(window), m_arrived(std::move(arrived)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FocusArrival::~FocusArrival() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool FocusArrival::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
        return false;
    const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
    // The two pointer details report focus that the window has only because the pointer is in it,
    // not focus given to the window itself.
    if (focus->event == m_window && focus->detail != XCB_NOTIFY_DETAIL_POINTER &&
        focus->detail != XCB_NOTIFY_DETAIL_POINTER_ROOT && m_arrived)
        m_arrived();
    return false;
}

} // namespace platform
