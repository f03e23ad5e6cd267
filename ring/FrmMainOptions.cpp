// The options command and the about box: the ring hides while the dialog is open and applies
// whatever the settings now hold afterwards, however the dialog closed.
#include "model/RingGeometry.h"
#include "platform/DeskHook.h"
#include "platform/MemoryTrim.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "ring/FrmMain.h"
#include "ring/FrmMainSeams.h"

#include <QFileInfo>

using platform::MsgBox;

void FrmMain::OptionCommand() {
    const FrmMainSeams::Functions& seams = FrmMainSeams::Current();
    const bool deskTopClick = m_settings.behaviour.boolDeskTopClick;
    const QPoint centre = m_scene.Centre();
    setVisible(false);
    seams.openOptions(*this);
    if (m_unloaded)
        return;
    // 3: a zero key code is no hot key: nothing to register and nothing to report.
    seams.releaseHotKey(this);
    m_hotKeySet = m_settings.keys.HotKeyCode != 0;
    if (m_hotKeySet &&
        seams.setHotKey(this, QStringLiteral("KRLHOTKEY"), m_settings.keys.HotKeyShift,
                        m_settings.keys.HotKeyCode) == 0)
        MsgBox(QStringLiteral("ホットキーの設定に失敗しました。再起動してください。"),
               platform::MB_OK);
    // 4
    if (!deskTopClick && m_settings.behaviour.boolDeskTopClick) {
        InstallDeskHook();
    } else if (deskTopClick && !m_settings.behaviour.boolDeskTopClick) {
        platform::UnHookDeskTop();
        m_deskHook = false;
    }
    // 5-7
    RelayoutGroups(m_state.Groups, m_settings.ring);
    const QString cur = platform::ProgramFile(QStringLiteral("cur.bmp"));
    if (QFileInfo::exists(cur)) {
        m_scene.Pictures().LoadCursorPicture(cur);
        BuildCursorRegion();
    } else if (m_scene.Centre() != centre) {
        BuildCursorRegion(); // the same picture around the new centre
    }
    const QString msg = platform::ProgramFile(QStringLiteral("msg.bmp"));
    if (QFileInfo::exists(msg)) {
        m_scene.Pictures().LoadMessagePicture(msg);
        m_scene.Pictures().BuildMessageTiles();
    }
    // 8, 9
    platform::TrimWorkingSet();
    // The first group again, with the keyboard, when the ring was shown.
    ShowAgain();
}

void FrmMain::AboutCommand() {
    FrmMainSeams::Current().openAbout(*this);
}
