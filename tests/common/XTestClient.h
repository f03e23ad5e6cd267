#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

// A second X client for the X11 tests: it holds grabs, sends client messages and reads the
// window tree, independently of the Qt connection of the program under test.
class XTestClient {
public:
    XTestClient();
    ~XTestClient();
    XTestClient(const XTestClient&) = delete;
    XTestClient& operator=(const XTestClient&) = delete;

    bool ok() const;
    xcb_connection_t* c() const { return m_c; }
    xcb_window_t root() const;

    xcb_atom_t atom(const char* name, bool onlyIfExists);
    // Keycode of a keysym in the server's keyboard map (0 if none).
    xcb_keycode_t keycode(quint32 keysym);
    // The modifier bit a keysym's key sets (0 if none).
    quint16 modifierOf(quint32 keysym);
    // A checked passive grab on the root: false when another client holds it.
    bool grabKey(xcb_keycode_t keycode, quint16 modifiers);
    void ungrabKey(xcb_keycode_t keycode, quint16 modifiers);
    // The same for a mouse button on the root.
    bool grabButton(quint8 button, quint16 modifiers);
    void ungrabButton(quint8 button, quint16 modifiers);

    // A top-level window of this client (mapped when asked), managed by the window manager.
    xcb_window_t createWindow(int x, int y, int w, int h, bool map);
    void destroyWindow(xcb_window_t window);

    // A format-32 client message to the window, as XSendEvent with no event mask sends it.
    void sendClientMessage(xcb_window_t window, xcb_atom_t type, const QList<quint32>& data);

    // The chain of parents of a window up to (without) the root.
    QList<xcb_window_t> ancestors(xcb_window_t window);
    QPoint rootPosition(xcb_window_t window);
    QSize size(xcb_window_t window);
    bool viewable(xcb_window_t window);
    // The window's bounding shape as the server holds it.
    QRegion shape(xcb_window_t window);
    // A property's value as the server holds it (empty when missing); 32-bit values as numbers.
    QByteArray property(xcb_window_t window, const char* name);
    QList<quint32> property32(xcb_window_t window, const char* name);

private:
    xcb_connection_t* m_c = nullptr;
    xcb_screen_t* m_screen = nullptr;
};

// The ring of the program under test at rest: viewable with a non-empty shape that stayed the
// same for four looks 50 ms apart (then 100 ms more for the activation at the end of the show).
bool WaitRingAtRest(XTestClient& x, xcb_window_t ring);
// The ring unmapped with an empty shape.
bool WaitRingHidden(XTestClient& x, xcb_window_t ring);

// Runs xdotool with the words of the command line; true when it succeeded.
bool Xdotool(const QString& commands);
// The windows xdotool finds for the search words.
QList<quint32> XdotoolSearch(const QString& words);
// The shown windows of the process whose title matches the pattern, nested ones included.
QList<quint32> ProgramWindows(qint64 pid, const QString& namePattern);
// The first such window to show within the time; 0 when none does.
quint32 WaitForProgramWindow(qint64 pid, const QString& namePattern, int timeoutMs = 20000);
// A window of the process sits inside the tint2 tray.
bool InTint2Tray(XTestClient& x, qint64 pid);
