#pragma once

#include <functional>
#include <memory>

namespace platform {

// The mouse wheel taken from every window of the screen: a passive grab of buttons 4 and 5 (the
// wheel up and down) with any modifiers on the root window. While the ring is shown it holds the
// keyboard, and on the original's platform the wheel went to the focused window, so the wheel
// turns the ring wherever the pointer is, over the bare desktop or another program's window,
// instead of scrolling what lies below. turned runs from the event loop, with down true for a
// turn toward the user. Held from construction until the object ends; without an X connection,
// or when another client grabs the wheel on the root, nothing is held (granted() is false).
class WheelGrab {
public:
    explicit WheelGrab(std::function<void(bool down)> turned);
    ~WheelGrab();
    WheelGrab(const WheelGrab&) = delete;
    WheelGrab& operator=(const WheelGrab&) = delete;

    bool granted() const { return m_filter != nullptr; }

private:
    class Filter;
    std::unique_ptr<Filter> m_filter;
};

} // namespace platform
