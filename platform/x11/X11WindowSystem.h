#pragma once

#include "platform/x11/CoveredExposes.h"
#include "platform/x11/ImagePresenter.h"
#include "platform/x11/ScreenSnapshot.h"
#include "platform/x11/WindowSystem.h"

#include <QtGlobal>

namespace platform {

class CompositorWatch;

// The window system on X11, through xcb: the window's state outside the task bar and pager and
// above the others (_NET_WM_STATE), its bounding shape on the server (with a compositing
// manager, a translucent window and only its input shape), the snapshot from the root window
// (kept in a pixmap on the server), and activation as a pager asks for it (_NET_ACTIVE_WINDOW) with
// the time of the user input that asked for the window. Without an X connection (offscreen tests)
// every call is harmless and the snapshot comes from the screen object.
class X11WindowSystem final : public WindowSystem {
public:
    // Also starts noting the time of user input, for activate.
    void prepare(QWidget& window) override;
    void prepareShow(QWidget& window) override;
    // _NET_WORKAREA as the window's screen reports it.
    QRect workArea(const QWidget& window) override;
    QImage grabScreen(const QRect& area) override;
    QImage keepSnapshot(const QRect& area) override;
    void readSnapshot(const std::vector<QRect>& rects, QImage& into) override;
    void releaseSnapshot() override;
    // The _NET_WM_CM_S<screen> selection has an owner, followed from prepare on; never on
    // XWayland.
    bool composited() override;
    // Translucent needs a window with a 32-bit visual (prepare gives it one where a compositing
    // manager runs at that moment) and a compositing manager.
    bool nativeWindowFits(const QWidget& window, bool translucent) override;
    bool setTranslucent(QWidget& window, bool translucent) override;
    // Opaque: the bounding shape. Translucent: the input shape, the bounding shape unset.
    void setShape(QWidget& window, const QRegion& shape) override;
    void warpPointer(QPoint screenPos) override;
    // Qt's pointer position on X11; on XWayland the server's, when it knows it.
    PointerWhereabouts pointerWhereabouts() override;
    // With the time of the latest user event this process saw; the activation is made again
    // when the window manager maps the window only after the request.
    void activate(QWidget& window) override;
    // The window manager may still be busy with the windows that went before (a dialog just
    // closed falls back to its own window first); gives the focus itself once the window is
    // viewable if it was not at the request. False at once without an X connection.
    bool waitForFocus(QWidget& window, int timeoutMs) override;
    void present(QWidget& window, const QImage& image, const QRegion& region) override;
    // The exposes made before it are kept from Qt (CoveredExposes).
    void presentWhole(QWidget& window, const QImage& image, const QRegion& region) override;
    void releaseFrames() override;

    // The two ways of taking the snapshot, kept apart for measuring: xcb_get_image on the root
    // window, and the screen object's grabWindow. grabScreen tries them in that order.
    static QImage GrabScreenXcb(const QRect& area);
    static QImage GrabScreenQt(const QRect& area);
    // The window holds the server's input focus at this moment (one round trip); false without
    // an X connection.
    static bool HasInputFocus(const QWidget* window);
    // The server time of the latest user event this process saw (key, button, the desktop
    // double-click message); 0 (CurrentTime) before any.
    static quint32 LastUserTime();
    // Waits until the server has handled every request sent so far.
    static void Sync();

private:
    // Puts the picture on the window; the first request that drew, when one went out.
    std::optional<unsigned int> Put(QWidget& window, const QImage& image, const QRegion& region);

    ScreenSnapshot m_snapshot;
    ImagePresenter m_presenter;
    CoveredExposes m_covered;
    CompositorWatch* m_compositor = nullptr;
};

} // namespace platform
