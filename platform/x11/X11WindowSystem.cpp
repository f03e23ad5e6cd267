#include "platform/x11/X11WindowSystem.h"

#include "platform/core/Log.h"
#include "platform/core/ZeroedImage.h"
#include "platform/x11/CompositorWatch.h"
#include "platform/x11/XConnection.h"
#include "platform/x11/XWayland.h"

#include <QAbstractNativeEventFilter>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

xcb_connection_t* Connection() {
    return AppXConnection();
}

// Called only while Connection() is not null.
const XConnection& X() {
    return *XConnection::app();
}

// _NET_ACTIVE_WINDOW as a pager would send it, and the input focus.
void RequestActivation(xcb_connection_t* c, xcb_window_t win, quint32 time);

// Remembers the time of user input, so activation carries the time of what asked for it.
class UserTimeFilter : public QAbstractNativeEventFilter {
public:
    explicit UserTimeFilter(xcb_atom_t hotKeyAtom) : m_hotKeyAtom(hotKeyAtom) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            Note(reinterpret_cast<xcb_key_press_event_t*>(event)->time);
            break;
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            Note(reinterpret_cast<xcb_button_press_event_t*>(event)->time);
            break;
        case XCB_MAP_NOTIFY: {
            // An activation asked for before the window manager had mapped the window did
            // nothing (the focus cannot go to an unmapped window, and the manager ignores a
            // window it does not manage yet); it is made again once the window is mapped.
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (pendingActivation != 0 && map->window == pendingActivation) {
                pendingActivation = 0;
                if (xcb_connection_t* c = Connection())
                    RequestActivation(c, map->window, time);
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
            // The desktop double-click carries the time of the click.
            if (cm->type == m_hotKeyAtom && cm->format == 32)
                Note(cm->data.data32[2]);
            break;
        }
        default:
            break;
        }
        return false;
    }
    quint32 time = 0;
    xcb_window_t pendingActivation = 0;

private:
    void Note(quint32 t) {
        if (t != 0)
            time = t;
    }
    xcb_atom_t m_hotKeyAtom;
};

UserTimeFilter* g_filter = nullptr;

// The shape the server holds for the ring window, as last sent.
struct SentShape {
    xcb_window_t window = XCB_WINDOW_NONE;
    QRegion region;
    bool translucent = false; // the window shows its pixels' alpha: only its input is shaped
};
SentShape g_sent;

// Outside the task bar and the pager, above the others. Set on the withdrawn window before
// each map: the window manager removes the state when the window is withdrawn, and Qt merges
// its own atoms into what it finds when it maps the window.
void SetNetWmState(xcb_connection_t* c, xcb_window_t win) {
    const xcb_ewmh_connection_t& ewmh = X().ewmh();
    const xcb_atom_t atoms[] = {ewmh._NET_WM_STATE_SKIP_TASKBAR, ewmh._NET_WM_STATE_SKIP_PAGER,
                                ewmh._NET_WM_STATE_ABOVE};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 32, 3,
                        atoms);
}

// Frees an xcb reply when the image that wraps its pixels goes.
void FreeReply(void* reply) {
    free(reply);
}

} // namespace

void X11WindowSystem::prepare(QWidget& widget) {
    QWidget* window = &widget;
    // A Wayland compositor gives the keyboard to no utility window of XWayland, and it shows a
    // window whole whatever its shape: there the ring is a normal window with an alpha channel,
    // transparent outside what it draws.
    if (OnXWayland()) {
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
        window->setAttribute(Qt::WA_TranslucentBackground);
    }
    // A 32-bit visual with alpha where a compositing manager runs, so the window can show
    // translucent frames. Without one the screen's own depth: the server would give a 32-bit
    // window a picture of its own at each map and compose it into the screen at each frame.
    // The window draws only what present() puts on it, so Qt never clears it.
    if (!m_compositor && qApp)
        m_compositor = new CompositorWatch(qApp);
    window->setAttribute(Qt::WA_TranslucentBackground, OnXWayland() || composited());
    window->winId(); // the native window exists from here on
    // A new window may reuse the number of one gone: its shape is set for sure.
    g_sent = {};
    setShape(widget, QRegion());
    xcb_connection_t* c = Connection();
    if (!c)
        return;
    // Qt keeps atoms it does not manage itself when it maps the window.
    SetNetWmState(c, xcb_window_t(window->winId()));
    if (!g_filter) {
        g_filter = new UserTimeFilter(X().hotKeyAtom());
        qApp->installNativeEventFilter(g_filter);
    }

    xcb_flush(c);
}

void X11WindowSystem::prepareShow(QWidget& widget) {
    QWidget* window = &widget;
    xcb_connection_t* c = Connection();
    if (!c || !window->internalWinId())
        return;
    SetNetWmState(c, xcb_window_t(window->internalWinId()));
}

QRect X11WindowSystem::workArea(const QWidget& widget) {
    const QWidget* window = &widget;
    QScreen* screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QImage X11WindowSystem::GrabScreenXcb(const QRect& area) {
    xcb_connection_t* c = Connection();
    if (!c || area.isEmpty())
        return {};
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, X().root(), int16_t(area.x()),
                      int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    const int bytes = xcb_get_image_data_length(reply);
    const qsizetype expected = qsizetype(area.width()) * area.height() * 4;
    // 24-bit true colour in 32-bit pixels, the layout of Format_RGB32: wrap the reply as it is.
    if (reply->depth != 24 || bytes != expected) {
        free(reply);
        return {};
    }
    return QImage(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4,
                  QImage::Format_RGB32, FreeReply, reply);
}

QImage X11WindowSystem::GrabScreenQt(const QRect& area) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty())
        return {};
    const QRect geometry = screen->geometry();
    QImage image = screen
                       ->grabWindow(0, area.x() - geometry.x(), area.y() - geometry.y(),
                                    area.width(), area.height())
                       .toImage();
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

QImage X11WindowSystem::grabScreen(const QRect& area) {
    // XWayland's root holds nothing of the desktop, and the compositor shows the window's own
    // transparency: the ring is drawn over nothing.
    if (OnXWayland())
        return ZeroedImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    QImage image = GrabScreenXcb(area);
    if (image.isNull())
        image = GrabScreenQt(area);
    if (image.isNull() || image.size() != area.size()) {
        // No picture of the screen: white, as before the first snapshot.
        image = QImage(area.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    return image;
}

void X11WindowSystem::setShape(QWidget& widget, const QRegion& shape) {
    QWidget* window = &widget;
    xcb_connection_t* c = Connection();
    if (!c || !window->internalWinId())
        return;
    // The server clips the shape to the window anyway: what lies outside (a ring flying in or
    // out) is left at home, and a shape the server already has is not sent again, which also
    // spares the window manager its copy onto the frame.
    const xcb_window_t win = xcb_window_t(window->internalWinId());
    const QRegion visible = shape & QRect(QPoint(0, 0), window->size());
    if (win == g_sent.window && visible == g_sent.region)
        return;
    // A compositor that shows the window whole, shape or not (XWayland's), shows what the
    // window holds there: what the ring left is cleared (a translucent window's paint starts
    // transparent). A translucent window of our own clears what its frames leave itself.
    const bool translucent = win == g_sent.window && g_sent.translucent;
    if (win == g_sent.window && !translucent && OnXWayland()) {
        // Cleared by the server before the shape shrinks: once outside the shape, drawing there
        // is clipped away and the compositor would go on showing it.
        const uint32_t transparent = 0;
        xcb_change_window_attributes(c, win, XCB_CW_BACK_PIXEL, &transparent);
        for (const QRect& r : g_sent.region - visible)
            xcb_clear_area(c, 0, win, int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                           uint16_t(r.height()));
        window->update(g_sent.region - visible);
    }
    g_sent = {win, visible, translucent};
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(visible.rectCount()));
    for (const QRect& r : visible)
        rects.push_back(
            {int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // QRegion keeps its rectangles in y-x bands, which the server then takes without sorting.
    // A translucent window shows what it paints: only where it takes clicks is set, and the
    // compositing manager never sees a new shape.
    xcb_shape_rectangles(
        c, XCB_SHAPE_SO_SET, translucent ? XCB_SHAPE_SK_INPUT : XCB_SHAPE_SK_BOUNDING,
        XCB_CLIP_ORDERING_YX_BANDED, win, 0, 0, uint32_t(rects.size()), rects.data());
    xcb_flush(c);
}

bool X11WindowSystem::composited() {
    // XWayland's window manager owns the selection too, but there the ring keeps its own way:
    // shaped, drawn over a transparent snapshot, which the Wayland compositor shows whole.
    return m_compositor && m_compositor->composited() && !OnXWayland();
}

bool X11WindowSystem::nativeWindowFits(const QWidget& window, bool translucent) {
    // What prepare asked for, known without a round trip at each show. A server with no visual
    // with alpha gives the screen's depth all the same: making the window again would not
    // change that, and setTranslucent keeps such a window shaped.
    return !window.internalWinId() || OnXWayland() ||
           window.testAttribute(Qt::WA_TranslucentBackground) == translucent;
}

bool X11WindowSystem::setTranslucent(QWidget& window, bool translucent) {
    xcb_connection_t* c = Connection();
    if (!c || !window.internalWinId())
        return false;
    const xcb_window_t win = xcb_window_t(window.internalWinId());
    if (translucent) {
        auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, win), nullptr);
        // Without a compositing manager a translucent window would show black where it is
        // transparent.
        translucent = geometry && geometry->depth == 32 && m_compositor && m_compositor->ownerNow();
        free(geometry);
    }
    if (g_sent.window == win && g_sent.translucent == translucent)
        return translucent;
    // Whatever the other kind held goes: unset, the input shape follows the bounding one, and
    // an unset bounding shape is the whole window.
    const QRegion region = g_sent.window == win ? g_sent.region : QRegion();
    // Translucent, the window starts each map transparent, not as a copy of what lies below
    // (which would stay on the screen as it was); shaped, the server paints nothing of its own.
    if (translucent) {
        const uint32_t transparent = 0;
        xcb_change_window_attributes(c, win, XCB_CW_BACK_PIXEL, &transparent);
    } else if (!OnXWayland()) {
        const uint32_t none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(c, win, XCB_CW_BACK_PIXMAP, &none);
    }
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, win, 0, 0, XCB_NONE);
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, win, 0, 0, XCB_NONE);
    g_sent = {win, QRegion(QRect(QPoint(0, 0), window.size())), translucent};
    setShape(window, region);
    return translucent;
}

QImage X11WindowSystem::keepSnapshot(const QRect& area) {
    // XWayland's root holds nothing of the desktop: grabScreen answers for it.
    if (OnXWayland() || !m_snapshot.Take(area))
        return {};
    return m_snapshot.Image();
}

void X11WindowSystem::readSnapshot(const std::vector<QRect>& rects, QImage& into) {
    m_snapshot.Read(rects, into);
}

void X11WindowSystem::releaseSnapshot() {
    m_snapshot.Release();
}

void X11WindowSystem::warpPointer(QPoint screenPos) {
    QCursor::setPos(screenPos);
}

namespace {

void RequestActivation(xcb_connection_t* c, xcb_window_t win, quint32 time) {
    xcb_client_message_event_t event;
    memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = win;
    event.type = X().ewmh()._NET_ACTIVE_WINDOW;
    event.data.data32[0] = 2; // source indication: a pager, which managers do not second-guess
    event.data.data32[1] = time;
    event.data.data32[2] = 0;
    xcb_send_event(c, 0, X().root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // The server's own time: right after a hide the manager moves the focus away with a time
    // later than the press that asked for the ring, and a request with that press's time
    // would be ignored, leaving the new ring without the keyboard. Before the window is mapped
    // the request fails; its error is dropped.
    const xcb_void_cookie_t cookie =
        xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, win, XCB_CURRENT_TIME);
    xcb_discard_reply(c, cookie.sequence);
    xcb_flush(c);
}

bool Viewable(xcb_connection_t* c, xcb_window_t win) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, win), nullptr);
    const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    free(r);
    return viewable;
}

} // namespace

PointerWhereabouts X11WindowSystem::pointerWhereabouts() {
    if (!OnXWayland())
        return {QCursor::pos(), std::nullopt};
    const std::optional<QPoint> position = KnownPointer();
    return {position, position ? std::nullopt : FocusedWindowFrame()};
}

void X11WindowSystem::activate(QWidget& widget) {
    QWidget* window = &widget;
    window->raise();
    xcb_connection_t* c = Connection();
    if (!c) {
        window->activateWindow();
        return;
    }
    const xcb_window_t win = xcb_window_t(window->internalWinId());
    // On a loaded desktop the manager may not have mapped the window yet (it has just been
    // shown after a dialog closed): then the activation is made again at its map.
    if (g_filter)
        g_filter->pendingActivation = Viewable(c, win) ? 0 : win;
    RequestActivation(c, win, LastUserTime());
}

bool X11WindowSystem::waitForFocus(QWidget& widget, int timeoutMs) {
    QWidget* window = &widget;
    xcb_connection_t* c = Connection();
    if (!c || !window->internalWinId())
        return false;
    const xcb_window_t win = xcb_window_t(window->internalWinId());
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (HasInputFocus(window))
            return true;
        // The map's own re-activation waits in the event queue, which is not served here.
        if (g_filter && g_filter->pendingActivation == win && Viewable(c, win)) {
            g_filter->pendingActivation = 0;
            RequestActivation(c, win, LastUserTime());
        }
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(2);
    }
}

bool X11WindowSystem::HasInputFocus(const QWidget* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window || !window->internalWinId())
        return false;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool focused = reply && reply->focus == xcb_window_t(window->internalWinId());
    free(reply);
    return focused;
}

quint32 X11WindowSystem::LastUserTime() {
    return g_filter ? g_filter->time : 0;
}

std::optional<unsigned int> X11WindowSystem::Put(QWidget& window, const QImage& image,
                                                 const QRegion& region) {
    const auto win = xcb_window_t(window.internalWinId());
    if (!win)
        return std::nullopt;
    // Frames painted into the snapshot's memory wait until the server has done writing there.
    if (m_snapshot.Shares(image))
        m_snapshot.FinishWhole();
    const std::optional<unsigned int> first = m_presenter.put(
        Connection(), win, image, region, !(g_sent.window == win && g_sent.translucent));
    m_snapshot.FramePresented(image, region);
    return first;
}

void X11WindowSystem::present(QWidget& window, const QImage& image, const QRegion& region) {
    Put(window, image, region);
}

void X11WindowSystem::presentWhole(QWidget& window, const QImage& image, const QRegion& region) {
    const std::optional<unsigned int> first = Put(window, image, region);
    // Qt learns from its first expose that the window shows: that one always reaches it.
    const QWindow* handle = window.windowHandle();
    if (first && handle && handle->isExposed())
        m_covered.Covered(uint32_t(window.internalWinId()), *first);
    else
        m_covered.Forget();
}

void X11WindowSystem::releaseFrames() {
    m_presenter.release();
    m_covered.Forget();
}

void X11WindowSystem::Sync() {
    if (xcb_connection_t* c = Connection())
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace platform
