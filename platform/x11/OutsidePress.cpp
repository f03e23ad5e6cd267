#include "platform/x11/OutsidePress.h"

#include "platform/core/Log.h"
#include "platform/x11/XConnection.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdlib>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

// The ring's own buttons; 4 to 7 are the wheel, which turns the ring and never leaves it.
bool IsButton(quint32 detail) {
    return detail >= 1 && detail <= 3;
}

} // namespace

OutsidePress::OutsidePress(QWidget* window, std::function<void()> onOutside)
    : QObject(window), m_window(window), m_onOutside(std::move(onOutside)) {
    if (!platform::XConnection::app())
        return;
    // A connection of its own: an XInput selection on the root replaces the client's earlier
    // one there, so made on Qt's connection it would undo Qt's own.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(c, &xcb_input_id);
    xcb_input_xi_query_version_reply_t* version =
        xi && xi->present
            ? xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), nullptr)
            : nullptr;
    const bool usable = version && version->major_version >= 2;
    free(version);
    if (!usable) {
        qCWarning(lcRing) << "no XInput 2: presses outside the ring are not seen";
        xcb_disconnect(c);
        return;
    }
    m_c = c;
    m_xiOpcode = xi->major_opcode;
    struct {
        xcb_input_event_mask_t head;
        quint32 mask;
    } select = {{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 1,
                               &select.head);
    xcb_flush(c);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { Read(); });
}

OutsidePress::~OutsidePress() {
    delete m_notifier;
    if (m_c)
        xcb_disconnect(m_c);
}

void OutsidePress::Read() {
    bool outside = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            auto* ge = reinterpret_cast<xcb_ge_generic_event_t*>(event);
            auto* raw = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event);
            if (ge->extension == m_xiOpcode && ge->event_type == XCB_INPUT_RAW_BUTTON_PRESS &&
                IsButton(raw->detail))
                outside = outside || Outside();
        }
        free(event);
    }
    if (xcb_connection_has_error(m_c)) {
        delete m_notifier;
        m_notifier = nullptr;
        xcb_disconnect(m_c);
        m_c = nullptr;
        return;
    }
    // The hide it starts runs the event loop; presses meanwhile are part of the same leaving.
    if (outside && m_onOutside && !m_reporting) {
        m_reporting = true;
        m_onOutside();
        m_reporting = false;
    }
}

bool OutsidePress::Outside() {
    if (!m_window || !m_window->isVisible() || !m_window->internalWinId() ||
        QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    const xcb_window_t win = xcb_window_t(m_window->internalWinId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    // Where the pointer is now, in the window's coordinates, against the shape the server
    // shows: what the user clicked past.
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, root), nullptr);
    if (!pointer)
        return false;
    xcb_translate_coordinates_reply_t* local = xcb_translate_coordinates_reply(
        m_c, xcb_translate_coordinates(m_c, root, win, pointer->root_x, pointer->root_y), nullptr);
    free(pointer);
    if (!local)
        return false;
    const int x = local->dst_x, y = local->dst_y;
    free(local);
    // Clicks land where both the bounding shape and the input shape let them: a translucent
    // window on a composited desktop sets only the second, a shaped one only the first.
    auto contains = [&](xcb_shape_kind_t kind) {
        xcb_shape_get_rectangles_reply_t* shape =
            xcb_shape_get_rectangles_reply(m_c, xcb_shape_get_rectangles(m_c, win, kind), nullptr);
        if (!shape)
            return true;
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(shape);
        bool in = false;
        for (int i = 0, n = xcb_shape_get_rectangles_rectangles_length(shape); i < n && !in; ++i)
            in = x >= rects[i].x && y >= rects[i].y && x < rects[i].x + rects[i].width &&
                 y < rects[i].y + rects[i].height;
        free(shape);
        return in;
    };
    const bool inside = contains(XCB_SHAPE_SK_BOUNDING) && contains(XCB_SHAPE_SK_INPUT);
    return !inside;
}
