/*
 * Grabs keys on the root window and turns their presses, and client messages of the hot-key type,
 * into calls of a per-window handler. Registrations and receivers live in one static filter, which
 * sees the X events before Qt does. A matching event goes through Deliver, which queues the call
 * to the event loop, where the receiver is looked up. Registrations and receivers are independent:
 * a window may have either without the other.
 */
#include "platform/x11/HotKey.h"

#include "platform/core/Log.h"
#include "platform/x11/KeyMap.h"
#include "platform/x11/LockModifiers.h"
#include "platform/x11/XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace platform {
namespace {

xcb_connection_t* Connection() {
    return AppXConnection();
}

// What is needed both to recognise a press and to undo the grabs later. The keycodes are those
// found at registration, so Ungrab releases exactly what was grabbed.
struct Registration {
    quint64 window = 0;
    qint32 identifier = 0;
    KeyModifiers modifiers;
    qint32 vk = 0;
    xcb_window_t root = XCB_NONE;
    quint16 mask = 0;    // the modifiers that must be down
    quint16 ignored = 0; // lock modifiers, whatever their state
    std::vector<xcb_keycode_t> keycodes;
    // Each is added to mask for a grab of its own, because X matches a grab's modifiers exactly.
    std::vector<quint16> lockCombinations;
};

struct Receiver {
    quint64 window;
    HotKeyMessageHandler handler;
};

class HotKeyFilter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override;

    std::vector<Registration> registrations;
    std::vector<Receiver> receivers;
    xcb_atom_t messageType = XCB_ATOM_NONE;
    // Becomes null when the application is destroyed, so EnsureFilter installs the static filter
    // again in a later one.
    QPointer<QCoreApplication> installedIn;
};

HotKeyFilter& Filter() {
    static HotKeyFilter filter;
    return filter;
}

// Installs the filter in the running application and learns the message type.
bool EnsureFilter() {
    HotKeyFilter& f = Filter();
    const XConnection* x = XConnection::app();
    if (x && f.installedIn != QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(&f);
        f.installedIn = QCoreApplication::instance();
        f.messageType = x->hotKeyAtom();
    }
    return f.messageType != XCB_ATOM_NONE;
}

// Copies plain values into the queued call, so the registration may be gone by the time it runs.
// The receiver is the one set at that moment, not at the time of the event.
void Deliver(quint64 window, qint32 identifier, qint32 pressedKey) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window, identifier, pressedKey] {
            for (const Receiver& r : Filter().receivers) {
                if (r.window == window) {
                    const HotKeyMessageHandler handler = r.handler; // it may remove itself
                    handler(identifier, pressedKey);
                    // The handler may have changed the receivers, which would invalidate the loop.
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

const Registration* Match(const std::vector<Registration>& registrations,
                          const xcb_key_press_event_t* key) {
    for (const Registration& r : registrations) {
        // Grabbed keys are reported on the root, hence the comparison with event. Ignored lock
        // bits are cleared first: with mask 4 and ignored 2, a state of 6 becomes 4 and matches,
        // given that kGrabModifiers holds both bits.
        if (r.root != key->event || (key->state & kGrabModifiers & ~r.ignored) != r.mask)
            continue;
        for (xcb_keycode_t code : r.keycodes)
            if (code == key->detail)
                return &r;
    }
    return nullptr;
}

bool HotKeyFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS: {
        const Registration* r =
            Match(registrations, reinterpret_cast<xcb_key_press_event_t*>(event));
        if (!r)
            return false;
        // For example, vk 0x41 with a modifier form of 2 is delivered as 0x410002.
        Deliver(r->window, r->identifier,
                qint32(quint32(r->vk) << 16 | quint32(r->modifiers.toHotKeyForm())));
        return true;
    }
    case XCB_KEY_RELEASE:
        // Swallowed without a delivery, so that Qt does not see the release of a press it never
        // got.
        return Match(registrations, reinterpret_cast<xcb_key_release_event_t*>(event)) != nullptr;
    case XCB_CLIENT_MESSAGE: {
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (messageType == XCB_ATOM_NONE || cm->type != messageType || cm->format != 32)
            return false;
        Deliver(cm->window, qint32(cm->data.data32[0]), qint32(cm->data.data32[1]));
        return true;
    }
    default:
        return false;
    }
}

void Ungrab(xcb_connection_t* c, const Registration& r) {
    for (xcb_keycode_t code : r.keycodes)
        for (quint16 locks : r.lockCombinations)
            xcb_ungrab_key(c, code, r.root, quint16(r.mask | locks));
    xcb_flush(c);
}

} // namespace

quint32 InternAtom(const QByteArray& name) {
    const XConnection* x = XConnection::app();
    return x ? x->intern(name) : 0;
}

// Checks for duplicates, then for the window, then grabs; the registration is stored only when
// every grab has succeeded, so a refusal leaves the list as it was.
HotKeyRefusal RegisterHotKey(quint64 window, qint32 identifier, KeyModifiers modifiers, qint32 vk) {
    xcb_connection_t* c = Connection();
    if (!c || !EnsureFilter())
        return HotKeyRefusal::NoDisplay;
    HotKeyFilter& f = Filter();
    for (const Registration& r : f.registrations) {
        // The key combination is compared across all windows, because X refuses only grabs held by
        // other clients and would let this one grab twice. Key 0 is exempt: several such
        // registrations may coexist under different identifiers.
        if ((r.window == window && r.identifier == identifier) ||
            (vk != 0 && r.vk == vk && r.modifiers == modifiers)) {
            qCDebug(lcPlatform) << "hot key already registered" << identifier
                                << modifiers.toHotKeyForm() << vk;
            return HotKeyRefusal::AlreadyRegistered;
        }
    }

    // Serves two ends: it shows that the window exists and tells which root to grab on.
    auto* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window)), nullptr);
    if (!geometry)
        return HotKeyRefusal::NoDisplay;
    Registration r;
    r.window = window;
    r.identifier = identifier;
    r.modifiers = modifiers;
    r.vk = vk;
    r.root = geometry->root;
    free(geometry);

    if (vk != 0) {
        // Several entries may share a keycode, which must be grabbed only once.
        for (const XKey& key : XKeysFromVirtualKey(c, vk))
            if (key.keycode != 0 &&
                std::find(r.keycodes.begin(), r.keycodes.end(), key.keycode) == r.keycodes.end())
                r.keycodes.push_back(key.keycode);
        if (r.keycodes.empty())
            return HotKeyRefusal::NoKeycode;

        r.mask = XMaskFromModifiers(modifiers);
        LockCombinations locks = LockCombinationsFor(c, r.mask);
        r.ignored = locks.ignored;
        r.lockCombinations = std::move(locks.masks);

        // All grabs are sent before the first is checked, so they need not wait for the server one
        // by one. Two keycodes under four lock combinations make eight.
        std::vector<xcb_void_cookie_t> cookies;
        for (xcb_keycode_t code : r.keycodes)
            for (quint16 locks : r.lockCombinations)
                cookies.push_back(xcb_grab_key_checked(c, 0, r.root, quint16(r.mask | locks), code,
                                                       XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        // Goes on after an error so that every cookie is checked and every error freed.
        for (xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
                qCDebug(lcPlatform) << "hot key grab refused, X error" << error->error_code;
                refused = true;
                free(error);
            }
        }
        if (refused) {
            // Ungrabbing what another client holds leaves that client's grab alone.
            Ungrab(c, r);
            return HotKeyRefusal::HeldByAnotherClient;
        }
    }
    f.registrations.push_back(std::move(r));
    return HotKeyRefusal::None;
}

bool UnregisterHotKey(quint64 window, qint32 identifier) {
    HotKeyFilter& f = Filter();
    for (auto it = f.registrations.begin(); it != f.registrations.end(); ++it) {
        if (it->window == window && it->identifier == identifier) {
            // Without a connection there is nothing to ungrab, but the entry is still removed. For
            // key 0 the keycode list is empty and no ungrab is sent.
            if (xcb_connection_t* c = Connection())
                Ungrab(c, *it);
            f.registrations.erase(it);
            return true;
        }
    }
    return false;
}

void SetHotKeyMessageHandler(quint64 window, HotKeyMessageHandler handler) {
    HotKeyFilter& f = Filter();
    // Removing the old entry first keeps at most one receiver per window, and makes an empty
    // handler a plain removal.
    std::erase_if(f.receivers, [window](const Receiver& r) { return r.window == window; });
    if (!handler)
        return;
    // Needed here too: client messages must arrive even if no key was ever registered.
    EnsureFilter();
    f.receivers.push_back({window, std::move(handler)});
}

} // namespace platform
