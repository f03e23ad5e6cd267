// The menu commands of the ring (popup menu, tray menu, the hot-key action): show and hide,
// launch and open folder, the editors, shortcut export, exit, and the tray menu itself.
#include "launch/Launcher.h"
#include "launch/ShortcutExport.h"
#include "platform/core/MemoryTrim.h"
#include "platform/ui/MessageBox.h"
#include "ring/RingServices.h"
#include "ring/RingWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

using platform::showMessageBox;

void RingWindow::ShowCommand() {
    Summon(m_settings.behaviour.centreOnPointer);
}

void RingWindow::HideCommand() {
    if (m_settings.sounds.playRollUpSound)
        PlaySound(m_settings.sounds.SEUp);
    WindowHide();
    m_animations.ReturnToFirst();
    platform::TrimWorkingSet();
}

void RingWindow::RunRemembered(bool folder) {
    const qint16 remembered = m_state.CurrentGroup;
    if (m_settings.sounds.playLaunchSound)
        PlaySound(m_settings.sounds.SEExe);
    WindowHide();
    // Held here: the launch lets no event run, but the groups may be reloaded afterwards.
    if (const GroupPtr g = m_state.Groups.value(remembered)) {
        if (folder) {
            if (const ShortcutItemPtr item = g->SelectedItem())
                launch::FolderOpen(item->DirPath());
        } else {
            if (const ShortcutItemPtr item = m_commandItem >= 0 ? g->Item(m_commandItem) : nullptr)
                launch::FileOpen(item->Path(), item->Parameter(), item->DirPath(), item->ShowCmd());
        }
    }
    m_animations.ReturnToFirst();
}

void RingWindow::LaunchCommand() {
    RunRemembered(false);
}

void RingWindow::FolderOpenCommand() {
    RunRemembered(true);
}

void RingWindow::ReloadAfterEdit(bool wasHidden) {
    if (!LoadGroups()) {
        showMessageBox(QStringLiteral("ショートカットが不正です"));
        Unload();
        return;
    }
    platform::TrimWorkingSet();
    if (!wasHidden)
        ShowAgain();
}

void RingWindow::EditGroupCommand() {
    setVisible(false);
    m_services.openGroupEditor(m_state.Groups, m_state.CurrentGroup);
    ReloadAfterEdit(m_state.ringHidden);
}

void RingWindow::EditItemCommand() {
    setVisible(false);
    const GroupPtr g = m_state.Groups.value(m_state.CurrentGroup);
    m_services.openItemEditor(m_state.Groups, m_state.CurrentGroup,
                              m_commandItem >= 0 ? m_commandItem : (g ? g->ItemIndex() : 0));
    ReloadAfterEdit(m_state.ringHidden);
}

void RingWindow::ExportCommand() {
    launch::ExportShortcuts(
        m_state.Groups, [this](const QString& prompt) { return m_services.chooseFolder(prompt); });
}

void RingWindow::ExitCommand() {
    Unload();
}

void RingWindow::PopupTrayMenu() {
    if (isVisible() || m_unloaded)
        return;
    m_trayMenuAt = QCursor::pos();
    // Just after the ring hides, the application still counts it focused; when that focus goes,
    // every open popup is closed, so the menu would flash and vanish. It waits for that first.
    const QWindow* focus = QGuiApplication::focusWindow();
    if (focus && !focus->isVisible()) {
        m_trayMenuWait->start();
        return;
    }
    PopupTrayMenuNow();
}

void RingWindow::PopupTrayMenuNow() {
    if (isVisible() || m_unloaded)
        return;
    // A popup menu grabs the pointer on X, so a click elsewhere closes it without the window
    // being in front.
    m_trayMenu->popup(m_trayMenuAt);
}
