/*
 * Looks at the X server from outside the program under test, over a separate xcb connection and
 * through xdotool processes. Requests that return something wait for their reply, which the caller
 * must free; requests without a reply are flushed so that they leave the buffer at once. A failed
 * query becomes an empty, null or zero result, so a window that vanishes during a test does no
 * harm to the loops that poll it. The wait functions at the end build on those queries and give up
 * after a time limit. Check ok() after construction, since the other methods use the screen found
 * there.
 */
#include "XTestClient.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <xcb/shape.h>
#include <xcb/xcb_keysyms.h>

// xcb_connect returns an object even on failure, which is why the destructor can disconnect in
// either case. After a failure m_screen stays null and ok() is false.
XTestClient::XTestClient() {
    int screenNumber = 0;
    m_c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(m_c))
        return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_c));
    // The screens can only be walked in order; screenNumber is the one that DISPLAY names.
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    m_screen = it.data;
}

XTestClient::~XTestClient() {
    xcb_disconnect(m_c);
}

bool XTestClient::ok() const {
    return !xcb_connection_has_error(m_c) && m_screen;
}

xcb_window_t XTestClient::root() const {
    return m_screen->root;
}

// With onlyIfExists, a name that no client has interned gives XCB_ATOM_NONE instead of creating
// the atom.
xcb_atom_t XTestClient::atom(const char* name, bool onlyIfExists) {
    auto* reply = xcb_intern_atom_reply(
        m_c, xcb_intern_atom(m_c, onlyIfExists, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The symbol table is allocated anew for each call, so a changed keyboard map is seen. When
// several keys carry the keysym, the first one counts.
xcb_keycode_t XTestClient::keycode(quint32 keysym) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_c);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    free(codes);
    xcb_key_symbols_free(symbols);
    return code;
}

quint16 XTestClient::modifierOf(quint32 keysym) {
    const xcb_keycode_t code = keycode(keysym);
    auto* reply = xcb_get_modifier_mapping_reply(m_c, xcb_get_modifier_mapping(m_c), nullptr);
    quint16 bit = 0;
    // Unused places in the mapping hold keycode 0, so a keysym without a key must not be looked
    // up: it would match one of them.
    if (reply && code) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply);
        // The mapping is eight rows of keycodes_per_modifier codes, and the row number is the bit
        // number. Control is row 2, so a Control key gives 1 << 2 = 4.
        for (int mod = 0; mod < 8 && !bit; ++mod)
            for (int k = 0; k < reply->keycodes_per_modifier; ++k)
                if (codes[mod * reply->keycodes_per_modifier + k] == code)
                    bit = quint16(1u << mod);
    }
    free(reply);
    return bit;
}

// The checked request waits for the server's verdict, so on return the grab is either in force or
// refused.
bool XTestClient::grabKey(xcb_keycode_t keycode, quint16 modifiers) {
    xcb_generic_error_t* error =
        xcb_request_check(m_c, xcb_grab_key_checked(m_c, 0, root(), modifiers, keycode,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    free(error);
    return error == nullptr;
}

void XTestClient::ungrabKey(xcb_keycode_t keycode, quint16 modifiers) {
    xcb_ungrab_key(m_c, keycode, root(), modifiers);
    xcb_flush(m_c);
}

bool XTestClient::grabButton(quint8 button, quint16 modifiers) {
    xcb_generic_error_t* error =
        xcb_request_check(m_c, xcb_grab_button_checked(m_c, 0, root(), XCB_EVENT_MASK_BUTTON_PRESS,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                       XCB_NONE, XCB_NONE, button, modifiers));
    free(error);
    return error == nullptr;
}

void XTestClient::ungrabButton(quint8 button, quint16 modifiers) {
    xcb_ungrab_button(m_c, button, root(), modifiers);
    xcb_flush(m_c);
}

xcb_window_t XTestClient::createWindow(int x, int y, int w, int h, bool map) {
    const xcb_window_t win = xcb_generate_id(m_c);
    const uint32_t values[] = {m_screen->white_pixel};
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, win, root(), int16_t(x), int16_t(y), uint16_t(w),
                      uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                      XCB_CW_BACK_PIXEL, values);
    // Mapping is only requested here. The window manager may still have to act on it, so the
    // window need not be viewable on return.
    if (map)
        xcb_map_window(m_c, win);
    xcb_flush(m_c);
    return win;
}

void XTestClient::destroyWindow(xcb_window_t window) {
    xcb_destroy_window(m_c, window);
    xcb_flush(m_c);
}

void XTestClient::sendClientMessage(xcb_window_t window, xcb_atom_t type,
                                    const QList<quint32>& data) {
    xcb_client_message_event_t event;
    // Zeroing first means that values missing from data go out as 0; values past the fifth are
    // dropped, as a format-32 message holds five.
    memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < data.size() && i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(m_c);
}

// Nearest parent first: a window inside a frame on the root gives just the frame. If a window
// disappears during the walk, the part found so far is returned.
QList<xcb_window_t> XTestClient::ancestors(xcb_window_t window) {
    QList<xcb_window_t> chain;
    for (;;) {
        auto* reply = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, window), nullptr);
        if (!reply)
            return chain;
        const xcb_window_t parent = reply->parent;
        const xcb_window_t top = reply->root;
        free(reply);
        if (parent == XCB_NONE || parent == top)
            return chain;
        chain.append(parent);
        window = parent;
    }
}

QPoint XTestClient::rootPosition(xcb_window_t window) {
    // A window's geometry is relative to its parent, which may be a window manager's frame, so its
    // own origin is translated to the root instead. A failure gives (0, 0), the same as a window
    // in the corner.
    auto* reply = xcb_translate_coordinates_reply(
        m_c, xcb_translate_coordinates(m_c, window, root(), 0, 0), nullptr);
    const QPoint p = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    free(reply);
    return p;
}

QSize XTestClient::size(xcb_window_t window) {
    auto* reply = xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr);
    const QSize s = reply ? QSize(reply->width, reply->height) : QSize();
    free(reply);
    return s;
}

bool Xdotool(const QString& commands) {
    return QProcess::execute(QStringLiteral("xdotool"), QProcess::splitCommand(commands)) == 0;
}

QList<quint32> XdotoolSearch(const QString& words) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), QProcess::splitCommand(QStringLiteral("search ") + words));
    p.waitForFinished();
    QList<quint32> windows;
    // Blank lines and anything that is not a number convert to 0 and are skipped, so no match
    // gives an empty list.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (const quint32 id = line.trimmed().toUInt())
            windows.append(id);
    return windows;
}

// --all makes xdotool require every condition; by default one match is enough. The pattern goes
// through splitCommand, so one with spaces needs quotes.
QList<quint32> ProgramWindows(qint64 pid, const QString& namePattern) {
    return XdotoolSearch(
        QStringLiteral("--all --onlyvisible --pid %1 --name %2").arg(pid).arg(namePattern));
}

// The time is checked before each search, so a timeout of 0 returns 0 without searching.
quint32 WaitForProgramWindow(qint64 pid, const QString& namePattern, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (const QList<quint32> found = ProgramWindows(pid, namePattern); !found.isEmpty())
            return found.first();
        QTest::qWait(100);
    }
    return 0;
}

// A docked icon window is reparented into the tray, so a tint2 window appears among its ancestors.
bool InTint2Tray(XTestClient& x, qint64 pid) {
    const QList<quint32> hosts = XdotoolSearch(QStringLiteral("--class tint2"));
    for (quint32 w : XdotoolSearch(QStringLiteral("--pid %1").arg(pid)))
        for (xcb_window_t parent : x.ancestors(w))
            if (hosts.contains(parent))
                return true;
    return false;
}

// Viewable means that the ancestors are mapped too; a mapped window in an unmapped frame is not.
bool XTestClient::viewable(xcb_window_t window) {
    auto* r = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr);
    const bool v = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    free(r);
    return v;
}

// A window that never had a shape set reports one rectangle of its full size. An empty region
// means an empty shape or a failed query.
QRegion XTestClient::shape(xcb_window_t window) {
    auto* r = xcb_shape_get_rectangles_reply(
        m_c, xcb_shape_get_rectangles(m_c, window, XCB_SHAPE_SK_BOUNDING), nullptr);
    QRegion region;
    if (!r)
        return region;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(r); ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    free(r);
    return region;
}

QByteArray XTestClient::property(xcb_window_t window, const char* name) {
    const xcb_atom_t a = atom(name, true);
    if (a == XCB_ATOM_NONE)
        return {};
    // The length is in 32-bit units, so at most 4096 bytes are read and a longer value is cut
    // there.
    auto* r = xcb_get_property_reply(
        m_c, xcb_get_property(m_c, 0, window, a, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    QByteArray value;
    if (r)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(r)),
                           xcb_get_property_value_length(r)); // in bytes
    free(r);
    return value;
}

QList<quint32> XTestClient::property32(xcb_window_t window, const char* name) {
    const QByteArray bytes = property(window, name);
    // Whole numbers only: 10 bytes give two values and the last two bytes are left out.
    QList<quint32> values(bytes.size() / 4);
    memcpy(values.data(), bytes.constData(), size_t(values.size()) * 4);
    return values;
}

bool WaitRingAtRest(XTestClient& x, xcb_window_t ring) {
    QElapsedTimer t;
    t.start();
    QRegion last;
    int still = 0;
    while (t.elapsed() < 5000) {
        QTest::qWait(50);
        const QRegion now = x.viewable(ring) ? x.shape(ring) : QRegion();
        // The first non-empty look only sets the comparison and leaves the count at 0. Four equal
        // looks must follow, so the soonest success takes five looks, about 250 ms, before the
        // final wait. A look that finds the ring unmapped starts the count again.
        still = !now.isEmpty() && now == last ? still + 1 : 0;
        last = now;
        if (still >= 4) {
            QTest::qWait(100);
            return true;
        }
    }
    return false;
}

bool WaitRingHidden(XTestClient& x, xcb_window_t ring) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        // Both are required, so a ring that is unmapped but still has its old shape does not count
        // as hidden yet.
        if (!x.viewable(ring) && x.shape(ring).isEmpty())
            return true;
        QTest::qWait(50);
    }
    return false;
}
