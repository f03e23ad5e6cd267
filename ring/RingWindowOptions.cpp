// The options command and the about box: the ring hides while the dialog is open and applies
// whatever the settings now hold afterwards, however the dialog closed.
#include "model/RingGeometry.h"
#include "platform/core/MemoryTrim.h"
#include "platform/ui/MessageBox.h"
#include "platform/x11/DeskHook.h"
#include "ring/RingServices.h"
#include "ring/RingWindow.h"

using platform::showMessageBox;

void RingWindow::OptionCommand() {
    RunOptions(false);
}

void RingWindow::KeyboardOptionCommand() {
    RunOptions(true);
}

void RingWindow::RunOptions(bool keyboardPage) {
    const bool deskTopClick = m_settings.behaviour.desktopDoubleClick;
    setVisible(false);
    // The dialog's mouse-trigger box must see the button the trigger would take.
    m_mouseTrigger.reset();
    if (keyboardPage)
        m_services.openKeyboardOptions(*this);
    else
        m_services.openOptions(*this);
    if (m_unloaded)
        return;
    // The hot key again; a refusal is said once per key and the program goes on without it.
    RegisterHotKeyAfterOptions();
    GrabMouseTrigger();
    // The desktop hook follows its switch.
    if (!deskTopClick && m_settings.behaviour.desktopDoubleClick) {
        InstallDeskHook();
    } else if (deskTopClick && !m_settings.behaviour.desktopDoubleClick) {
        platform::UnHookDeskTop();
        m_deskHook = false;
    }
    // New radii, around the centre the ring is placed at (on another monitor it is not the
    // stored one); the pictures again.
    RelayoutGroups(m_state.Groups, PlacedRing());
    LoadPictures();
    platform::TrimWorkingSet();
    // The first group again, with the keyboard, when the ring was shown.
    ShowAgain();
}

void RingWindow::AboutCommand() {
    m_services.openAbout(*this);
}
