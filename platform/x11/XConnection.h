#pragma once

#include <QByteArray>

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace platform {

// The application's X connection (Qt's own) and the atoms the program uses, interned once: the
// EWMH atoms through xcb-ewmh and the few others below. Every X file of the program reaches the
// server through it. The desktop double-click library and the tests' own X clients keep
// connections of their own, on purpose.
class XConnection {
public:
    // Null when the application is not on X (offscreen, no GUI application, Wayland).
    static const XConnection* app();

    xcb_connection_t* connection() const { return m_connection; }
    // The root window of the first screen, the one Qt's windows are on.
    xcb_window_t root() const { return m_root; }
    const xcb_ewmh_connection_t& ewmh() const { return m_ewmh; }
    // "KRLHOTKEY": the hot-key identifier, which the desktop double-click library looks up but
    // never creates. Created at the first call, so that it exists only once the program uses it.
    xcb_atom_t hotKeyAtom() const;
    // ICCCM's WM_CHANGE_STATE, which asks the window manager to iconify a window.
    xcb_atom_t wmChangeState() const { return m_wmChangeState; }
    // _MOTIF_WM_HINTS, the functions and decorations a window manager offers for a window.
    xcb_atom_t motifWmHints() const { return m_motifWmHints; }

    // The atom of any other name, created when it does not exist yet; XCB_ATOM_NONE when the
    // server does not answer.
    xcb_atom_t intern(const QByteArray& name) const;

    explicit XConnection(xcb_connection_t* connection);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_ewmh_connection_t m_ewmh{};
    mutable xcb_atom_t m_hotKeyAtom = XCB_ATOM_NONE;
    xcb_atom_t m_wmChangeState = XCB_ATOM_NONE;
    xcb_atom_t m_motifWmHints = XCB_ATOM_NONE;
};

// The application's connection alone; nullptr when it is not on X.
inline xcb_connection_t* AppXConnection() {
    const XConnection* x = XConnection::app();
    return x ? x->connection() : nullptr;
}

} // namespace platform
