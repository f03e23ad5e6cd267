#pragma once

#include "ring/RingServices.h"

// The ring window's services as the program runs them: the editors, the options dialog, the
// about box and the folder chooser; the hot key and the window watch of RingHotKey; the tray icon
// of StatusIcon; the sound player; X11 as the window system.
class ProgramRingServices : public RingServices {
public:
    bool openGroupEditor(GroupList& groups, qint16& currentGroup) override;
    GroupList firstRunGroups() override;
    bool openItemEditor(GroupList& groups, qint16 currentGroup, int index) override;
    bool openOptions(RingWindow& window) override;
    bool openKeyboardOptions(RingWindow& window) override;
    void openAbout(RingWindow& window) override;
    QString chooseFolder(const QString& prompt) override;
    QString hotKeyName(qint32 shift, qint32 code) override;
    std::unique_ptr<platform::GlobalHotKey> setHotKey(QWidget* window, const QString& name,
                                                      qint32 shift, qint32 code) override;
    std::unique_ptr<platform::ButtonGrab> grabMouseTrigger(qint32 button, qint32 modifiers,
                                                           std::function<void()> pressed) override;
    void watchWindow(RingWindow& window) override;
    void unwatchWindow(RingWindow& window) override;
    StatusIcon* createTrayIcon(RingWindow& window) override;
    void releaseTrayIcon(StatusIcon* icon) override;
    void playSound(const QString& file) override;
    platform::WindowSystem& windowSystem() override;
};
