#pragma once

#include "settings/Settings.h"

// What the window watch (RingHotKey) and the tray icon need from the ring window. RingWindow
// implements it; the calls arrive on the UI thread, also while an animation runs the event loop.
class RingWindowTarget {
public:
    virtual ~RingWindowTarget() = default;

    // The settings the ring runs with.
    virtual const Settings& settings() const = 0;

    // The ring is hidden (the ring's own flag, not the window's visibility).
    virtual bool isRingHidden() const = 0;
    // The window is visible on the screen (the options dialog makes it invisible while
    // ringHidden keeps its value).
    virtual bool Visible() const = 0;

    // Hides the ring with the leaving animation.
    virtual void WindowHide() = 0;
    // Shows the ring, or runs the hot-key action while it is shown; movePointer puts the
    // pointer on the ring's centre at a show.
    virtual void Summon(bool movePointer) = 0;
    // One notch of the wheel; down = turned toward the user.
    virtual void WheelMove(bool down) = 0;
    // The ring's double-click handler (the middle button reaches it too).
    virtual void DblClick() = 0;

    // The show command (mnuShow, and a double-click on the tray icon).
    virtual void ShowCommand() = 0;
    // Pops up the tray menu (mnuTray) at the pointer with mnuShow as its default item.
    virtual void PopupTrayMenu() = 0;
};
