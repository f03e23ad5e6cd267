#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QtGlobal>

class QWidget;

// The X side of the ring window: a frameless, topmost window outside the task bar and pager,
// its shape set on the server, the screen snapshot, the pointer and foreground activation.
// Without an X connection (offscreen tests) every call is harmless and the snapshot comes from
// the screen object.
namespace RingWindowX11 {

// Sets the window flags and creates the native window with an empty shape; call once, before
// the window is first shown.
void Prepare(QWidget* window);

// Puts the window's state (outside the task bar and pager, above) back before it is mapped
// again; the window manager dropped it when the window was withdrawn.
void PrepareShow(QWidget* window);

// The work area of the window's screen in screen pixels (_NET_WORKAREA as the screen reports it).
QRect WorkArea(const QWidget* window);

// The screen's pixels inside area (screen coordinates) as a Format_RGB32 image of area's size.
QImage GrabScreen(const QRect& area);
// The two ways of taking the snapshot, kept apart for measuring: xcb_get_image on the root
// window, and the screen object's grabWindow.
QImage GrabScreenXcb(const QRect& area);
QImage GrabScreenQt(const QRect& area);

// Makes shape (window coordinates) the window's bounding shape on the server; an empty region
// is an empty shape: nothing of the window shows and every click goes through it.
void SetShape(QWidget* window, const QRegion& shape);

// Puts the pointer at a screen position.
void WarpPointer(QPoint screenPos);

// Raises the window, asks the window manager to activate it (_NET_ACTIVE_WINDOW as a pager
// would, with the time of the event that asked for the ring) and gives it the input focus.
void Activate(QWidget* window);

// Waits, at most timeoutMs, until the window holds the server's input focus after Activate: the
// window manager may still be busy with the windows that went before (a dialog just closed
// falls back to its own window first), and a key pressed meanwhile would go there. Gives the
// focus itself once the window is viewable if it was not at the request. Returns whether the
// window has the focus; false at once without an X connection.
bool WaitForFocus(QWidget* window, int timeoutMs);

// The window holds the server's input focus at this moment (one round trip); false without an
// X connection.
bool HasInputFocus(const QWidget* window);

// The server time of the latest user event this process saw (key, button, the desktop
// double-click message); 0 (CurrentTime) before any.
quint32 LastUserTime();

// Frees the window's drawing surface while it is hidden; it is made again at the next paint.
void ReleaseBackingStore(QWidget* window);

// Waits until the server has handled every request sent so far.
void Sync();

} // namespace RingWindowX11
