/*
 * Sends fake key events over one lazily opened connection that all the functions share. PressKey
 * and ReleaseKey go through Fake, which waits for the server's verdict on each event, and TapChord
 * is built on those two. ModifierState reads the keyboard state back over the same connection.
 * Without a usable connection the senders return false and the state reads as 0.
 */
#include "XTestKeys.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <iterator>

namespace xtest {

namespace {

// The static is initialised once per process, so a failed first attempt is remembered too: setting
// DISPLAY afterwards changes nothing.
xcb_connection_t* Connection() {
    static xcb_connection_t* connection = [] {
        if (!std::getenv("DISPLAY"))
            return static_cast<xcb_connection_t*>(nullptr);
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return static_cast<xcb_connection_t*>(nullptr);
        }
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_test_id);
        if (!ext || !ext->present) {
            xcb_disconnect(c);
            return static_cast<xcb_connection_t*>(nullptr);
        }
        return c;
    }();
    return connection;
}

bool Fake(uint8_t type, uint8_t keycode) {
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    xcb_void_cookie_t cookie =
        xcb_test_fake_input_checked(c, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    const bool ok = error == nullptr;
    std::free(error);
    return ok;
}

} // namespace

bool Available() {
    return Connection() != nullptr;
}

bool PressKey(uint8_t keycode) {
    return Fake(XCB_KEY_PRESS, keycode);
}

bool ReleaseKey(uint8_t keycode) {
    return Fake(XCB_KEY_RELEASE, keycode);
}

bool TapChord(std::initializer_list<uint8_t> keycodes) {
    bool ok = true;
    // The call stands before "&& ok" so that a failure does not short-circuit the rest: each key
    // is still sent.
    for (uint8_t code : keycodes)
        ok = PressKey(code) && ok;
    for (auto it = std::rbegin(keycodes); it != std::rend(keycodes); ++it)
        ok = ReleaseKey(*it) && ok;
    return ok;
}

uint16_t ModifierState() {
    xcb_connection_t* c = Connection();
    if (!c)
        return 0;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    const uint16_t mask = reply ? reply->mask : 0;
    std::free(reply);
    return mask;
}

} // namespace xtest
