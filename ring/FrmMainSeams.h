#pragma once

#include "model/KRGroupItem.h"

#include <QString>
#include <QtGlobal>
#include <functional>

class FrmMain;
class QWidget;

// What the ring window opens or registers through other parts of the program that are not
// part of it: the editors, the options dialog, the about box, the folder chooser, the hot key
// with the window procedure and the tray icon. The ring's own parts are the defaults; the
// dialogs live above the ring, so start-up installs them with SetDialogs. Tests put their own
// functions in place.
namespace FrmMainSeams {

struct Functions {
    // The group editor, modal, on the ring's groups and current group; true when its OK wrote
    // items.xml.
    std::function<bool(GroupList& groups, qint16& currentGroup)> openGroupEditor;
    // The item editor for item index of the current group, modal; true when it wrote the file.
    std::function<bool(GroupList& groups, qint16 currentGroup, int index)> openItemEditor;
    // The options dialog, modal; true on OK (it has then stored and written the settings and
    // handed the message settings to the window).
    std::function<bool(FrmMain& window)> openOptions;
    // The about box, modal.
    std::function<void(FrmMain& window)> openAbout;
    // The folder chooser with that prompt; "" when cancelled.
    std::function<QString(const QString& prompt)> chooseFolder;
    // The display text of the hot key (shift in hot-key form), "" when it has none.
    std::function<QString(qint32 shift, qint32 code)> hotKeyName;

    // The hot key under the atom of the name; nonzero when the system accepted it.
    std::function<qint32(QWidget* window, const QString& name, qint32 shift, qint32 code)>
        setHotKey;
    std::function<void(QWidget* window)> releaseHotKey;
    // The window procedure in front of the window's own event handling, and away again.
    std::function<void(FrmMain& window)> subclassWindow;
    std::function<void(FrmMain& window)> unsubclassWindow;
    // TrayIcon: made visible with the tip "Kurolo" at load, removed at unload.
    std::function<void(FrmMain& window)> createTrayIcon;
    std::function<void(FrmMain& window)> releaseTrayIcon;
};

// The functions in use: the owners' code, with each function a test set replacing it.
const Functions& Current();
// Makes the dialogs that are set in dialogs (editors, options, about box, folder chooser) the
// defaults from now on, and every function its default again.
void SetDialogs(const Functions& dialogs);
// Replaces the functions that are set in replacement; an empty Functions restores the defaults.
void SetForTesting(const Functions& replacement);

} // namespace FrmMainSeams
