/*
 * Keeps a cached answer to whether the first screen's compositing selection has an owner. The
 * constructor subscribes to owner changes on a private input-only window, then asks the server for
 * the starting state; after that nativeEventFilter updates m_composited and emits changed on real
 * transitions. Without XFixes no filter is installed and the cached answer stays as it was at
 * construction, while ownerNow still asks the server.
 */
#include "platform/x11/CompositorWatch.h"

#include "platform/core/Log.h"
#include "platform/x11/XConnection.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace platform {

CompositorWatch::CompositorWatch(QObject* parent) : QObject(parent) {
    const XConnection* x = XConnection::app();
    if (!x)
        return;
    xcb_connection_t* c = x->connection();
    // The selection of the first screen, the one Qt's windows are on.
    m_selection = x->ewmh()._NET_WM_CM_Sn[0];
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        // XFixes requires a client to negotiate the version before its other requests; the reply
        // itself is not needed, only freed.
        free(xcb_xfixes_query_version_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
            nullptr));
        m_selectionNotify = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        // A window of our own to receive the events on: the root's would reach Qt's too.
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, x->root(), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_xfixes_select_selection_input(
            c, window, m_selection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        m_window = window;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Asked after subscribing: an owner that changes in between still sends its event, and one
    // already counted here is dropped by the comparison in nativeEventFilter.
    m_composited = ownerNow();
    xcb_flush(c);
    qCDebug(lcPlatform) << "compositing manager" << (m_composited ? "runs" : "absent");
}

CompositorWatch::~CompositorWatch() {
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t* c = AppXConnection(); c && m_window) {
        xcb_destroy_window(c, m_window);
        xcb_flush(c);
    }
}

bool CompositorWatch::ownerNow() const {
    xcb_connection_t* c = AppXConnection();
    if (!c || !m_selection)
        return false;
    // Blocks until the server answers. A failed request gives a null reply, which counts as no
    // owner and which free accepts.
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr);
    const bool owned = reply && reply->owner != XCB_WINDOW_NONE;
    free(reply);
    return owned;
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_selectionNotify < 0 || eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client with SendEvent, so it is masked off
    // before the comparison.
    if ((event->response_type & 0x7f) != m_selectionNotify)
        return false;
    auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->selection != m_selection || notify->window != m_window)
        return false;
    // The window-destroy and client-close subtypes mean the owner is gone whatever the owner field
    // says; a set-owner event with owner 0 is a selection given up.
    const bool composited = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                            notify->owner != XCB_WINDOW_NONE;
    // One manager replacing another leaves the value true and emits nothing.
    if (composited != m_composited) {
        m_composited = composited;
        qCDebug(lcPlatform) << "compositing manager" << (composited ? "came" : "went");
        Q_EMIT changed(composited);
    }
    return false;
}

} // namespace platform
