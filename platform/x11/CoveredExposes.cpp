/*
 * Filters out expose events that the server generated before a full picture of the window was
 * sent. Covered names the window and the picture's first request, and installs the filter on its
 * first use; nativeEventFilter compares each expose with that request. Forget only clears the
 * window, so the filter stays installed but lets everything through until the next Covered.
 */
#include "platform/x11/CoveredExposes.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace platform {

CoveredExposes::~CoveredExposes() {
    if (QCoreApplication* app = QCoreApplication::instance(); app && m_installed)
        app->removeNativeEventFilter(this);
}

void CoveredExposes::Covered(uint32_t window, unsigned int firstRequest) {
    if (!m_installed) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_installed = true;
    }
    m_window = window;
    m_firstRequest = firstRequest;
}

void CoveredExposes::Forget() {
    m_window = 0;
}

// Returning true hides the event from Qt. With firstRequest 100, an expose stamped 99 gives -1 and
// is swallowed, while 100 gives 0 and passes. Across the wrap, 0xFFFFFFFE against 2 gives -4,
// still earlier.
bool CoveredExposes::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!m_window || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_EXPOSE ||
        reinterpret_cast<const xcb_expose_event_t*>(event)->window != m_window)
        return false;
    // xcb gives every event the whole sequence number; compared as a distance, it may wrap.
    return int32_t(event->full_sequence - m_firstRequest) < 0;
}

} // namespace platform
