#include "platform/x11/XWayland.h"

#include "platform/x11/XConnection.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {
namespace {

xcb_connection_t* Connection() {
    return AppXConnection();
}

xcb_window_t Root() {
    return XConnection::app()->root();
}

} // namespace

bool OnXWayland() {
    // The server does not change under a running program.
    static const bool xwayland = [] {
        xcb_connection_t* c = Connection();
        if (!c)
            return false;
        static const char name[] = "XWAYLAND";
        xcb_query_extension_reply_t* r = xcb_query_extension_reply(
            c, xcb_query_extension(c, uint16_t(std::strlen(name)), name), nullptr);
        const bool present = r && r->present;
        free(r);
        if (present)
            return true;
        // Before the extension (XWayland 23.1) its RandR outputs give it away.
        const QList<QScreen*> screens = QGuiApplication::screens();
        return std::any_of(screens.cbegin(), screens.cend(), [](const QScreen* s) {
            return s->name().startsWith(QLatin1String("XWAYLAND"));
        });
    }();
    return xwayland;
}

std::optional<QPoint> KnownPointer() {
    xcb_connection_t* c = Connection();
    if (!c)
        return std::nullopt;
    xcb_query_pointer_reply_t* r =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, Root()), nullptr);
    if (!r)
        return std::nullopt;
    const QPoint at(r->root_x, r->root_y);
    // XWayland's root is seen nowhere: a pointer on no window of it is on a Wayland surface.
    const bool known = r->same_screen && (r->child != XCB_WINDOW_NONE || !OnXWayland());
    free(r);
    return known ? std::optional<QPoint>(at) : std::nullopt;
}

std::optional<QRect> FocusedWindowFrame() {
    xcb_connection_t* c = Connection();
    if (!c)
        return std::nullopt;
    const xcb_window_t root = Root();
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t w = focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    free(focus);
    if (w == XCB_WINDOW_NONE || w == XCB_INPUT_FOCUS_POINTER_ROOT || w == root)
        return std::nullopt;
    // Up to the child of the root: the frame the window manager put around the window.
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return std::nullopt;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        w = parent;
    }
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g)
        return std::nullopt;
    const QRect frame(g->x, g->y, g->width, g->height);
    free(g);
    return frame;
}

} // namespace platform
