#pragma once

#include <QPoint>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Why a mouse-button grab is not held.
enum class ButtonGrabRefusal {
    None,                // held
    NoDisplay,           // no X connection
    HeldByAnotherClient, // another client grabs one of the buttons with those modifiers
};

// Mouse buttons taken from every window of the screen: a passive grab on the root window. With a
// modifier set, the grab is made under every combination of the lock modifiers, as the hot key's
// is; with kAnyModifiers, whatever keys are held. A press that matches is not seen by the window
// below; other modifiers and every other button reach the applications unchanged. pressed runs
// from the event loop with the button and the pointer's position on the screen. Held from
// construction until the object ends; nothing of a refused grab stays held.
class ButtonGrab {
public:
    static constexpr qint32 kAnyModifiers = -1;

    // buttons: X button numbers (2 middle, 4 and 5 the wheel, 8 back, 9 forward); modifiers in the
    // hot key's form (1 Alt, 2 Ctrl, 4 Shift) with 8 for Super, or kAnyModifiers.
    ButtonGrab(std::vector<quint8> buttons, qint32 modifiers,
               std::function<void(quint8 button, QPoint at)> pressed);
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
