/*
 * Talks to the X server over a connection separate from Qt's, so tests check what the server holds
 * and not what Qt believes. Queries send a request and block for its reply, which is freed here; a
 * null reply, as for a window already gone, turns into an empty, zero or false answer. Methods
 * that change windows end with a flush, since xcb otherwise keeps requests in its buffer.
 * shapeChanges and buttonPresses empty the same event queue and drop what they don't count, so a
 * call to one loses events meant for the other.
 */
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>

#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

// A connection of the test's own: the server's view of the ring window (its shapes, visual,
// focus and state), the screen's pixels, and the desktop and panel windows the X tests put
// under it.
class XView {
public:
    XView() {
        m_c = xcb_connect(nullptr, nullptr);
        // Points into the setup data owned by the connection, so it is not freed and is valid only
        // until the disconnect. It is the first screen the server lists.
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    }
    ~XView() { xcb_disconnect(m_c); }
    xcb_connection_t* c() const { return m_c; }

    xcb_atom_t atom(const char* name) {
        // The 0 has the server create the atom if no client has named it yet, so a name unknown so
        // far still gives a usable atom.
        auto* r = xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(strlen(name)), name),
                                        nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(r);
        return a;
    }

    QRegion boundingShape(xcb_window_t win) { return shape(win, XCB_SHAPE_SK_BOUNDING); }
    QRegion inputShape(xcb_window_t win) { return shape(win, XCB_SHAPE_SK_INPUT); }

    // The window has a bounding shape of its own (unset, it is the whole window).
    bool boundingShaped(xcb_window_t win) {
        auto* r = xcb_shape_query_extents_reply(m_c, xcb_shape_query_extents(m_c, win), nullptr);
        const bool shaped = r && r->bounding_shaped;
        free(r);
        return shaped;
    }

    // From here on, counts the window's shape changes (see shapeChanges).
    void watchShapes(xcb_window_t win) {
        xcb_shape_select_input(m_c, win, 1);
        // Throws away changes already queued, so the next count starts from zero.
        shapeChanges(win);
    }
    // The window's shape changes since the last call, bounding and input (both kinds set
    // anew count once each).
    int shapeChanges(xcb_window_t win) {
        // The reply itself is not used. The server sends events and replies in order, so once this
        // one is in, the events caused by requests it handled earlier are in the queue, and the
        // poll below, which doesn't wait, finds them.
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        // The server assigns the extension's event numbers at run time, so the shape event's
        // number is its base plus an offset.
        const uint8_t shapeNotify =
            xcb_get_extension_data(m_c, &xcb_shape_id)->first_event + XCB_SHAPE_NOTIFY;
        int changes = 0;
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            // The top bit of response_type marks events sent by another client with SendEvent; the
            // mask drops it so both kinds compare equal.
            if ((e->response_type & 0x7f) == shapeNotify &&
                reinterpret_cast<xcb_shape_notify_event_t*>(e)->affected_window == win)
                ++changes;
            free(e);
        }
        return changes;
    }

    int depth(xcb_window_t win) {
        auto* r = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, win), nullptr);
        const int d = r ? r->depth : 0;
        free(r);
        return d;
    }

    // A compositing manager owns the screen's selection.
    bool composited() {
        // The selection's name ends in the screen number, so this asks about screen 0.
        auto* r = xcb_get_selection_owner_reply(
            m_c, xcb_get_selection_owner(m_c, atom("_NET_WM_CM_S0")), nullptr);
        const bool owned = r && r->owner != XCB_WINDOW_NONE;
        free(r);
        return owned;
    }

    QRegion shape(xcb_window_t win, xcb_shape_kind_t kind) {
        auto* r =
            xcb_shape_get_rectangles_reply(m_c, xcb_shape_get_rectangles(m_c, win, kind), nullptr);
        QRegion region;
        if (!r)
            return region;
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r);
        QList<QRect> list;
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r); ++i)
            list.append(QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height));
        free(r);
        // setRects takes the list as it stands, without sorting or merging it, and so relies on
        // the server giving the rectangles in bands, top to bottom and left to right.
        region.setRects(list.constData(), int(list.size()));
        return region;
    }

    bool viewable(xcb_window_t win) {
        auto* r =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, win), nullptr);
        // Viewable means that the window and all its ancestors are mapped; a mapped window inside
        // an unmapped frame counts as not viewable.
        const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        free(r);
        return v;
    }

    xcb_window_t focus() {
        auto* r = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
        // Not necessarily a window: the server may also answer with its special values for no
        // focus or for focus following the pointer.
        const xcb_window_t w = r ? r->focus : 0;
        free(r);
        return w;
    }

    QList<xcb_atom_t> atoms(xcb_window_t win, const char* property) {
        auto* r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, win, atom(property), XCB_ATOM_ATOM, 0, 64), nullptr);
        QList<xcb_atom_t> list;
        if (r) {
            auto* a = static_cast<xcb_atom_t*>(xcb_get_property_value(r));
            // The length is in bytes and an atom takes four, so 8 bytes give two atoms. The
            // request reads at most 64 of them, and a missing property gives an empty list.
            for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i)
                list.append(a[i]);
        }
        free(r);
        return list;
    }

    QImage screen(const QRect& area) {
        // The area must lie within the screen; otherwise the server refuses the request and the
        // result is a null image.
        auto* r = xcb_get_image_reply(
            m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, int16_t(area.x()),
                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
            nullptr);
        if (!r)
            return {};
        QImage image(xcb_get_image_data(r), area.width(), area.height(), area.width() * 4,
                     QImage::Format_RGB32);
        // The first image only wraps the reply's memory, so the pixels are copied before the reply
        // is freed.
        QImage copy = image.copy();
        free(r);
        return copy;
    }

    // A window of one colour under everything: a desktop window, which the manager keeps at
    // the bottom without a frame. It reports button presses.
    xcb_window_t desktopWindow(QRgb colour) {
        const xcb_window_t win = xcb_generate_id(m_c);
        // Values must stand in the order of their mask bits, lowest first: the background pixel,
        // then the event mask. The colour's alpha byte is cut off.
        const uint32_t values[] = {colour & 0xFFFFFF, XCB_EVENT_MASK_BUTTON_PRESS};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, win, m_screen->root, 0, 0,
                          m_screen->width_in_pixels, m_screen->height_in_pixels, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        // Set before the window is mapped, because a window manager reads the type when it takes
        // the window over.
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, win, atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &type);
        xcb_map_window(m_c, win);
        xcb_flush(m_c);
        return win;
    }

    // Gives win a background of tile (Format_RGB32) repeated from its corner, or of one colour,
    // and has the server paint it.
    void tileBackground(xcb_window_t win, const QImage& tile) {
        const xcb_pixmap_t pixmap = xcb_generate_id(m_c);
        // The depth of 24 must match the window's, or the server refuses the pixmap as its
        // background.
        xcb_create_pixmap(m_c, 24, pixmap, win, uint16_t(tile.width()), uint16_t(tile.height()));
        const xcb_gcontext_t gc = xcb_generate_id(m_c);
        xcb_create_gc(m_c, gc, pixmap, 0, nullptr);
        xcb_put_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(tile.width()),
                      uint16_t(tile.height()), 0, 0, 0, 24, uint32_t(tile.sizeInBytes()),
                      tile.constBits());
        xcb_free_gc(m_c, gc);
        xcb_change_window_attributes(m_c, win, XCB_CW_BACK_PIXMAP, &pixmap);
        // The server keeps the background alive for as long as the window uses it, so only our
        // name for it is given up.
        xcb_free_pixmap(m_c, pixmap);
        // Changing the background paints nothing by itself. Clearing does, and a width and height
        // of 0 reach to the window's far edges.
        xcb_clear_area(m_c, 0, win, 0, 0, 0, 0);
        xcb_flush(m_c);
    }
    void solidBackground(xcb_window_t win, QRgb colour) {
        const uint32_t pixel = colour & 0xFFFFFF;
        xcb_change_window_attributes(m_c, win, XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(m_c, 0, win, 0, 0, 0, 0);
        xcb_flush(m_c);
    }

    // A panel along the top edge, which moves the work area down by height.
    xcb_window_t topPanel(int height, QRgb colour) {
        const xcb_window_t win = xcb_generate_id(m_c);
        const uint32_t values[] = {colour & 0xFFFFFF};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, win, m_screen->root, 0, 0,
                          m_screen->width_in_pixels, uint16_t(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual, XCB_CW_BACK_PIXEL,
                          values);
        const xcb_atom_t type = atom("_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, win, atom("_NET_WM_WINDOW_TYPE"),
                            XCB_ATOM_ATOM, 32, 1, &type);
        // The order is left, right, top, bottom, then a start and end for each edge. A panel 30
        // high on a screen 1024 wide has 30 in the third place and the top edge's span, 0 to 1023,
        // in the ninth and tenth.
        const uint32_t strut[12] = {
            0, 0, uint32_t(height), 0, 0, 0, 0, 0, 0, uint32_t(m_screen->width_in_pixels - 1),
            0, 0};
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, win, atom("_NET_WM_STRUT_PARTIAL"),
                            XCB_ATOM_CARDINAL, 32, 12, strut);
        xcb_map_window(m_c, win);
        xcb_flush(m_c);
        return win;
    }

    // The hot-key message as the desktop double-click library sends it.
    void sendHotKeyMessage(xcb_window_t win, quint32 identifier, quint32 pressedKey) {
        xcb_client_message_event_t e;
        memset(&e, 0, sizeof e);
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = win;
        e.type = atom("KRLHOTKEY");
        e.data.data32[0] = identifier;
        e.data.data32[1] = pressedKey;
        e.data.data32[2] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the message to the client that created the
        // window, whatever events that client selected.
        xcb_send_event(m_c, 0, win, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
        xcb_flush(m_c);
    }

    // A window of one colour over everything in area, left to itself by the window manager (as a
    // menu or a tooltip is).
    xcb_window_t cover(const QRect& area, QRgb colour) {
        const xcb_window_t win = xcb_generate_id(m_c);
        // The 1 is the override-redirect flag, which keeps the window manager from framing, moving
        // or restacking the window.
        const uint32_t values[] = {colour & 0xFFFFFF, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, win, m_screen->root, int16_t(area.x()),
                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(m_c, win);
        xcb_flush(m_c);
        return win;
    }

    void destroy(xcb_window_t win) {
        xcb_destroy_window(m_c, win);
        xcb_flush(m_c);
    }

    // Button presses the window got within ms milliseconds.
    int buttonPresses(xcb_window_t win, int ms) {
        int count = 0;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            // Lets the ring window, which runs in this same process, handle its own events
            // meanwhile; otherwise it would stand still during the wait.
            QCoreApplication::processEvents();
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                if ((e->response_type & 0x7f) == XCB_BUTTON_PRESS &&
                    reinterpret_cast<xcb_button_press_event_t*>(e)->event == win)
                    ++count;
                free(e);
            }
            // Sleeps until the server sends something, but 10 ms at most, so Qt's events get their
            // turn too. The loop runs for the full time even after a press has come in.
            pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        return count;
    }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_screen_t* m_screen = nullptr;
};
