#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <optional>
#include <vector>

class QWidget;

namespace platform {

// What a top-level window of the program (the ring window) needs of the window system beyond
// Qt: its shape, its place above the others and outside the task bar, the screen under it, the
// pointer and the keyboard focus. X11WindowSystem is the program's; tests hand
// FakeWindowSystem, which records.
// Where the pointer is, in screen coordinates, when the window system knows it; when it does not
// (XWayland while the pointer is over a Wayland surface), the screen frame of the top-level
// window that has the keyboard focus, if that is one of the window system's.
struct PointerWhereabouts {
    std::optional<QPoint> position;
    std::optional<QRect> focusedFrame;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Creates the native window with an empty shape, outside the task bar and pager and above
    // the others; before the window is first shown, and again after it lets go of its native
    // window (nativeWindowFits).
    virtual void prepare(QWidget& window) = 0;
    // Puts that state back before the window is mapped again: the window manager drops it
    // when the window is withdrawn.
    virtual void prepareShow(QWidget& window) = 0;
    // The work area of the window's screen, in screen pixels.
    virtual QRect workArea(const QWidget& window) = 0;
    // The screen's pixels inside area (screen coordinates) as a Format_RGB32 image of area's
    // size; white where there is no picture of the screen. Where the compositor shows the
    // window's transparency (XWayland), a transparent Format_ARGB32_Premultiplied image.
    virtual QImage grabScreen(const QRect& area) = 0;
    // Keeps a picture of area (screen coordinates) as the screen shows it now where it costs
    // the program nothing yet, for readSnapshot, and gives the Format_RGB32 image of the area's
    // size that it fills, black until read; null where there is no such place: then
    // grabScreen takes it whole.
    virtual QImage keepSnapshot(const QRect& area) {
        (void)area;
        return {};
    }
    // Reads rects (coordinates within the kept area) into the same places of into, the image
    // keepSnapshot gave. The image may be painted over (and presented) between reads; with no
    // rects, it only waits until the program may write into the image again.
    virtual void readSnapshot(const std::vector<QRect>& rects, QImage& into) {
        (void)rects;
        (void)into;
    }
    virtual void releaseSnapshot() {}

    // A compositing manager runs now: a translucent window shows over the live desktop.
    virtual bool composited() { return false; }
    // Whether the native window prepare() made suits a translucent show (a visual with alpha)
    // or a shaped one (the screen's depth); when not, the window makes it again while hidden:
    // its native window goes, and prepare() makes the new one for the compositing manager as
    // it is then.
    virtual bool nativeWindowFits(const QWidget& window, bool translucent) {
        (void)window;
        (void)translucent;
        return true;
    }
    // Makes the window translucent (per-pixel alpha, shown by the compositing manager) or
    // opaque and shaped, as asked, while it is hidden: the native window may be made again.
    // Whether it is translucent afterwards.
    virtual bool setTranslucent(QWidget& window, bool translucent) {
        (void)window;
        (void)translucent;
        return false;
    }

    // Makes shape (window coordinates) all of the window that shows and takes clicks; an empty
    // region shows nothing and lets every click through. A translucent window shows what it
    // paints and takes clicks only inside shape.
    virtual void setShape(QWidget& window, const QRegion& shape) = 0;
    // Puts the pointer at a screen position.
    virtual void warpPointer(QPoint screenPos) = 0;
    virtual PointerWhereabouts pointerWhereabouts() = 0;
    // Raises the window and asks for it to be activated, with the time of the user's request.
    virtual void activate(QWidget& window) = 0;
    // Waits, at most timeoutMs, until the window holds the keyboard focus after activate, so
    // that keys pressed from then on reach it; whether it has the focus.
    virtual bool waitForFocus(QWidget& window, int timeoutMs) = 0;
    // Puts the parts of image (the window's picture, of its size) inside region on the window;
    // the window draws nothing else of its own.
    virtual void present(QWidget& window, const QImage& image, const QRegion& region) = 0;
    // present, for a picture whose region holds every pixel the window shows: what the window was
    // exposed for before this needs no painting again.
    virtual void presentWhole(QWidget& window, const QImage& image, const QRegion& region) {
        present(window, image, region);
    }
    // Gives back what presenting held while the window is hidden.
    virtual void releaseFrames() {}
};

} // namespace platform
