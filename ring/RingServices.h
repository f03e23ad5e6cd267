#pragma once

#include "model/Group.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class RingWindow;
class StatusIcon;
class QWidget;
namespace platform {
class ButtonGrab;
class GlobalHotKey;
class WindowSystem;
} // namespace platform

// Everything the ring window reaches outside itself: the dialogs it opens, the hot key it
// registers, the watch that brings the hot key, the wheel, the middle button and a loss of
// activation to it, the tray icon, the sounds and the window system under it. The program hands in
// ProgramRingServices, tests FakeRingServices, which records every call. The window only borrows
// the object, which must outlive it.
class RingServices {
public:
    virtual ~RingServices() = default;

    // The group editor, modal, on the ring's groups and current group; true when its OK wrote
    // items.xml.
    virtual bool openGroupEditor(GroupList& groups, qint16& currentGroup) = 0;
    // The groups the first run's editor opens with: the installed applications by category.
    virtual GroupList firstRunGroups() = 0;
    // The item editor for item index of the current group, modal; true when it wrote the file.
    virtual bool openItemEditor(GroupList& groups, qint16 currentGroup, int index) = 0;
    // The options dialog, modal; true on OK (it has then stored and written the settings,
    // handed them to the window with applySettings and the message settings with InitMsg).
    virtual bool openOptions(RingWindow& window) = 0;
    // The same on its keyboard page, offered when the hot key is refused at start.
    virtual bool openKeyboardOptions(RingWindow& window) = 0;
    // The about box, modal.
    virtual void openAbout(RingWindow& window) = 0;
    // The folder chooser with that prompt; "" when cancelled.
    virtual QString chooseFolder(const QString& prompt) = 0;
    // The display text of the hot key (shift in hot-key form), "" when it has none.
    virtual QString hotKeyName(qint32 shift, qint32 code) = 0;

    // The hot key under the atom of the name, held by the window until it drops the object;
    // never null, its refusal says why the system did not accept it.
    virtual std::unique_ptr<platform::GlobalHotKey> setHotKey(QWidget* window, const QString& name,
                                                              qint32 shift, qint32 code) = 0;
    // The mouse trigger: the button (an X button number) with the modifiers (hot-key form, 8
    // Super) taken from every window, pressed called at each press; never null, its refusal
    // says why the system did not give it.
    virtual std::unique_ptr<platform::ButtonGrab>
    grabMouseTrigger(qint32 button, qint32 modifiers, std::function<void()> pressed) = 0;
    // Starts and stops delivering the hot key, the desktop double-click, the wheel, the middle
    // button and the loss of activation to the window.
    virtual void watchWindow(RingWindow& window) = 0;
    virtual void unwatchWindow(RingWindow& window) = 0;
    // The tray icon with the tip "Kurolo", shown from load to unload; it may be null (nothing
    // in the tray). releaseTrayIcon takes it away again.
    virtual StatusIcon* createTrayIcon(RingWindow& window) = 0;
    virtual void releaseTrayIcon(StatusIcon* icon) = 0;
    // Starts playing a sound file without waiting for it.
    virtual void playSound(const QString& file) = 0;
    // What the window needs of the window system beyond Qt (shape, activation, snapshot), for
    // the window's whole life.
    virtual platform::WindowSystem& windowSystem() = 0;
};
