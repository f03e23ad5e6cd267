#pragma once

#include "model/Group.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class RingWindow;
class QWidget;
namespace platform {
class GlobalHotKey;
}

// What the ring window opens or registers through other parts of the program: the editors, the
// options dialog, the about box, the folder chooser, the hot key with the window procedure and
// the tray icon. The window is handed one value at its construction; start-up adds the dialogs
// that live above the ring, tests hand in recorders.
struct RingServices {
    // The group editor, modal, on the ring's groups and current group; true when its OK wrote
    // items.xml.
    std::function<bool(GroupList& groups, qint16& currentGroup)> openGroupEditor;
    // The groups the first run's editor opens with: the installed applications by category.
    std::function<GroupList()> firstRunGroups;
    // The item editor for item index of the current group, modal; true when it wrote the file.
    std::function<bool(GroupList& groups, qint16 currentGroup, int index)> openItemEditor;
    // The options dialog, modal; true on OK (it has then stored and written the settings,
    // handed them to the window with applySettings and the message settings with InitMsg).
    std::function<bool(RingWindow& window)> openOptions;
    // The same on its keyboard page; empty where the build has no options dialog.
    std::function<bool(RingWindow& window)> openKeyboardOptions;
    // The about box, modal.
    std::function<void(RingWindow& window)> openAbout;
    // The folder chooser with that prompt; "" when cancelled.
    std::function<QString(const QString& prompt)> chooseFolder;
    // The display text of the hot key (shift in hot-key form), "" when it has none.
    std::function<QString(qint32 shift, qint32 code)> hotKeyName;

    // The hot key under the atom of the name, held by the window until it drops the object;
    // never null, its refusal says why the system did not accept it.
    std::function<std::unique_ptr<platform::GlobalHotKey>(QWidget* window, const QString& name,
                                                          qint32 shift, qint32 code)>
        setHotKey;
    // The window procedure in front of the window's own event handling, and away again.
    std::function<void(RingWindow& window)> subclassWindow;
    std::function<void(RingWindow& window)> unsubclassWindow;
    // TrayIcon: made visible with the tip "Kurolo" at load, removed at unload.
    std::function<void(RingWindow& window)> createTrayIcon;
    std::function<void(RingWindow& window)> releaseTrayIcon;

    // The ring's own parts: the hot key and the window procedure are RingHotKey's, the tray icon
    // StatusIcon's. The dialogs open nothing.
    static RingServices Defaults();
    // These services with every function set in replacement taking the place of its own.
    RingServices with(const RingServices& replacement) const;
};
