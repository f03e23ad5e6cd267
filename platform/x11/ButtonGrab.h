#pragma once

#include <QPoint>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {

// Why a mouse-button grab is not held.
enum class ButtonGrabRefusal {
    None,                // held
    NoDisplay,           // no X connection
    HeldByAnotherClient, // another client grabs the button with those modifiers
};

// A mouse button with a set of modifiers taken from every window of the screen: a passive grab
// on the root window under every combination of the lock modifiers, as the hot key's grab is
// made. The press that matches is not seen by the window below; the same button with other
// modifiers, and every other button, reach the applications unchanged. pressed runs from the
// event loop with the pointer's position on the screen. Held from construction until the object
// ends; nothing of a refused grab stays held.
class ButtonGrab {
public:
    // button: an X button number (2 middle, 8 back, 9 forward); modifiers in the hot key's form
    // (1 Alt, 2 Ctrl, 4 Shift) with 8 for Super.
    ButtonGrab(quint8 button, qint32 modifiers, std::function<void(QPoint)> pressed);
    virtual ~ButtonGrab();
    ButtonGrab(const ButtonGrab&) = delete;
    ButtonGrab& operator=(const ButtonGrab&) = delete;

    ButtonGrabRefusal refusal() const { return m_refusal; }
    bool granted() const { return m_refusal == ButtonGrabRefusal::None; }

protected:
    // Holds nothing and answers as given: for stand-ins that never reach the X server.
    explicit ButtonGrab(ButtonGrabRefusal answer);

private:
    class Filter;
    ButtonGrabRefusal m_refusal = ButtonGrabRefusal::NoDisplay;
    std::unique_ptr<Filter> m_filter;
};

} // namespace platform
