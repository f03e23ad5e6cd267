/*
 * Takes chosen mouse buttons from the whole screen by passive grabs on the root window and reports
 * matching presses through a callback. The constructor works out the modifier masks, requests one
 * grab for each pair of button and mask, and installs the native event filter only if the server
 * accepts them all. The filter recognises the events and queues the callback on the application's
 * event loop. The destructor takes these steps back, and a queued callback holds just a weak
 * reference, so it can outlive the grab.
 */
#include "platform/x11/ButtonGrab.h"

#include "platform/core/Log.h"
#include "platform/x11/KeyMap.h"
#include "platform/x11/LockModifiers.h"
#include "platform/x11/XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace platform {

class ButtonGrab::Filter : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit marks events sent by another client with SendEvent; it is masked off to
        // leave the plain event type.
        const quint8 type = event->response_type & 0x7f;
        if (type != XCB_BUTTON_PRESS && type != XCB_BUTTON_RELEASE)
            return false;
        auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
        // This test serves presses and releases alike, as both share one struct layout. Modifiers
        // are compared for presses only, since the keys may be let go before the button.
        if (button->event != root ||
            std::find(buttons.begin(), buttons.end(), button->detail) == buttons.end())
            return false;
        // The release of a press we took ends our grab; it belongs to no window of ours.
        if (type == XCB_BUTTON_RELEASE)
            return true;
        // Lock bits are dropped before the comparison. With mask 4 and ignored 16, state 20
        // reduces to 4 and matches, while 21 leaves 5 and goes on to Qt, provided kGrabModifiers
        // covers those bits.
        if (!anyModifiers && (button->state & kGrabModifiers & ~ignored) != mask)
            return false;
        // The grab may end before the queued call runs: then the call does nothing.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak = std::weak_ptr<Pressed>(pressed), which = button->detail,
             at = QPoint(button->root_x, button->root_y)] {
                if (const auto call = weak.lock(); call && *call)
                    (*call)(which, at);
            },
            Qt::QueuedConnection);
        return true;
    }

    // The modifier states the grab is made under.
    std::vector<quint16> masks() const {
        if (anyModifiers)
            return {quint16(XCB_MOD_MASK_ANY)};
        // With mask 4 and combinations 0 and 16 this gives 4 and 20, so two buttons need four
        // grabs.
        std::vector<quint16> all;
        for (quint16 locks : combinations)
            all.push_back(quint16(mask | locks));
        return all;
    }

    void ungrab() {
        for (quint8 b : buttons)
            for (quint16 m : masks())
                xcb_ungrab_button(connection, b, root, m);
        // The ungrab requests have no reply to wait for, so without the flush they could sit in
        // the output buffer and the buttons would stay taken.
        xcb_flush(connection);
    }

    using Pressed = std::function<void(quint8, QPoint)>;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    std::vector<quint8> buttons;
    bool anyModifiers = false;
    quint16 mask = 0;
    quint16 ignored = 0;
    std::vector<quint16> combinations;
    // The one lasting owner of the callback. A queued call locks it while running, so the callback
    // may itself destroy the ButtonGrab.
    std::shared_ptr<Pressed> pressed;
};

ButtonGrab::ButtonGrab(std::vector<quint8> buttons, qint32 modifiers,
                       std::function<void(quint8, QPoint)> pressed) {
    const XConnection* x = XConnection::app();
    if (!x || !QCoreApplication::instance())
        return;
    xcb_connection_t* c = x->connection();
    auto filter = std::make_unique<Filter>();
    filter->connection = c;
    filter->root = x->root();
    filter->buttons = std::move(buttons);
    filter->anyModifiers = modifiers == kAnyModifiers;
    // kAnyModifiers is -1, with every bit set, so it must be told apart before the bits are read.
    // A value of 10 splits into 2 for the hot key form and 8, which adds Mod4.
    if (!filter->anyModifiers) {
        // Super is Mod4 on every common keyboard map, as the desktops' own Super bindings
        // assume.
        filter->mask = quint16(XMaskFromModifiers(KeyModifiers::fromHotKeyForm(modifiers & 7)) |
                               ((modifiers & 8) ? XCB_MOD_MASK_4 : 0));
        LockCombinations locks = LockCombinationsFor(c, filter->mask);
        filter->ignored = locks.ignored;
        filter->combinations = std::move(locks.masks);
    }
    filter->pressed = std::make_shared<Filter::Pressed>(std::move(pressed));

    // All grabs are sent before the first answer is awaited, which saves a round trip for each.
    // Owner events are off, so the server reports to the root window even over our own windows, as
    // the filter's window test expects.
    std::vector<xcb_void_cookie_t> cookies;
    for (quint8 b : filter->buttons)
        for (quint16 m : filter->masks())
            cookies.push_back(xcb_grab_button_checked(
                c, 0, filter->root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, b, m));
    bool refused = false;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            qCDebug(lcPlatform) << "button grab refused, X error" << error->error_code;
            refused = true;
            free(error);
        }
    }
    // One refusal gives up the whole set, including the grabs that succeeded.
    if (refused) {
        // Ungrabbing what another client holds leaves that client's grab alone.
        filter->ungrab();
        m_refusal = ButtonGrabRefusal::HeldByAnotherClient;
        return;
    }
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    m_filter = std::move(filter);
    m_refusal = ButtonGrabRefusal::None;
}

ButtonGrab::ButtonGrab(ButtonGrabRefusal answer) : m_refusal(answer) {}

ButtonGrab::~ButtonGrab() {
    if (!m_filter)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(m_filter.get());
    // Dropping the callback turns presses already queued into no-ops.
    m_filter->pressed.reset();
    m_filter->ungrab();
}

} // namespace platform
