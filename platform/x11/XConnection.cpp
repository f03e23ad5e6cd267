/*
 * Finds Qt's xcb connection and keeps one object for it with the root window and the atoms.
 * Callers go through app(), which looks up the connection afresh each time and rebuilds the object
 * when it differs. The constructor interns the common atoms in one batch; the hot-key atom waits
 * for its first use. The connection itself stays Qt's and is never closed here.
 */
#include "platform/x11/XConnection.h"

#include "platform/x11/DeskHook.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The cast gives null for a missing or non-GUI application, and the native interface is null on
// other platforms.
xcb_connection_t* QtConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

const XConnection* XConnection::app() {
    // One per connection: a test program may make a new application after the first one.
    static std::unique_ptr<XConnection> current;
    xcb_connection_t* c = QtConnection();
    if (!c)
        return nullptr;
    if (!current || current->m_connection != c) {
        current.reset();
        current = std::make_unique<XConnection>(c);
    }
    return current.get();
}

XConnection::XConnection(xcb_connection_t* connection) : m_connection(connection) {
    if (const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data)
        m_root = screen->root;
    // Every request goes out before the first reply is awaited: one round trip in all.
    xcb_intern_atom_cookie_t* ewmh = xcb_ewmh_init_atoms(connection, &m_ewmh);
    const std::pair<QByteArray, xcb_atom_t*> others[] = {
        {QByteArrayLiteral("WM_CHANGE_STATE"), &m_wmChangeState},
        {QByteArrayLiteral("_MOTIF_WM_HINTS"), &m_motifWmHints},
    };
    // Cookies keep the order of others, so index i pairs each reply with its atom.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [name, atom] : others)
        cookies.push_back(xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()));
    // Clearing also nulls m_ewmh.connection, which makes the destructor skip the wipe.
    if (!xcb_ewmh_init_atoms_replies(&m_ewmh, ewmh, nullptr))
        m_ewmh = {}; // every atom NONE: requests with them do nothing
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        *others[i].second = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
    }
}

// A failed intern leaves XCB_ATOM_NONE, so the next call asks the server again.
xcb_atom_t XConnection::hotKeyAtom() const {
    if (m_hotKeyAtom == XCB_ATOM_NONE)
        m_hotKeyAtom = intern(QByteArray(kHotKeyAtomName));
    return m_hotKeyAtom;
}

XConnection::~XConnection() {
    if (m_ewmh.connection)
        xcb_ewmh_connection_wipe(&m_ewmh);
}

xcb_atom_t XConnection::intern(const QByteArray& name) const {
    // The request's length field has 16 bits: 65537 bytes would wrap to 1 and intern a one-letter
    // name.
    if (name.isEmpty() || name.size() > 0xffff)
        return XCB_ATOM_NONE;
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace platform
