// The options command and the about box: the ring hides while the dialog is open and applies
// whatever the settings now hold afterwards, however the dialog closed.
#include "model/RingGeometry.h"
#include "platform/DeskHook.h"
#include "platform/MemoryTrim.h"
#include "platform/MessageBox.h"
#include "ring/FrmMain.h"
#include "ring/RingServices.h"

using platform::MsgBox;

void FrmMain::OptionCommand() {
    RunOptions(m_services.openOptions);
}

void FrmMain::KeyboardOptionCommand() {
    RunOptions(m_services.openKeyboardOptions);
}

void FrmMain::RunOptions(const std::function<bool(FrmMain&)>& open) {
    const bool deskTopClick = m_settings.behaviour.boolDeskTopClick;
    setVisible(false);
    if (open)
        open(*this);
    if (m_unloaded)
        return;
    // The hot key again: a zero key code is no hot key, nothing to register and nothing to
    // report; a refusal is reported and the program goes on without it.
    // The old key is let go before the new one is grabbed: the same key would be refused.
    m_hotKey.reset();
    if (m_settings.keys.HotKeyCode != 0)
        m_hotKey = m_services.setHotKey(this, QStringLiteral("KRLHOTKEY"),
                                        m_settings.keys.HotKeyShift, m_settings.keys.HotKeyCode);
    if (m_hotKey && !m_hotKey->granted())
        MsgBox(QStringLiteral("ホットキーの設定に失敗しました。再起動してください。"),
               platform::MB_OK);
    // The desktop hook follows its switch.
    if (!deskTopClick && m_settings.behaviour.boolDeskTopClick) {
        InstallDeskHook();
    } else if (deskTopClick && !m_settings.behaviour.boolDeskTopClick) {
        platform::UnHookDeskTop();
        m_deskHook = false;
    }
    // New radii and centre, the pictures again.
    RelayoutGroups(m_state.Groups, m_settings.ring);
    LoadPictures();
    platform::TrimWorkingSet();
    // The first group again, with the keyboard, when the ring was shown.
    ShowAgain();
}

void FrmMain::AboutCommand() {
    m_services.openAbout(*this);
}
