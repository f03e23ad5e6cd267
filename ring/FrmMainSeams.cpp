/*
 * Keeps the table of functions through which the ring reaches dialogs, hot key, window procedure
 * and tray icon. Two function-local statics hold the state: the dialogs installed by start-up, and
 * the table in use, which Defaults builds from them on first access. SetDialogs adds to the first
 * and rebuilds the second; SetForTesting changes only the second. Current returns a reference to
 * that table, so a caller that keeps it sees later changes.
 */
#include "ring/FrmMainSeams.h"

#include "platform/Log.h"
#include "ring/FrmMain.h"
#include "ring/MdlHotKey.h"
#include "ring/StatusIcon.h"

namespace FrmMainSeams {
namespace {

// The dialogs installed by start-up.
Functions& Dialogs() {
    static Functions dialogs;
    return dialogs;
}

// The hot key and the window procedure are MdlHotKey's, the tray icon StatusIcon's. A dialog
// nobody installed opens nothing.
Functions Defaults() {
    Functions f;
    f.openGroupEditor = [](GroupList&, qint16&) {
        qCWarning(lcRing) << "no group editor in this build";
        return false;
    };
    f.openItemEditor = [](GroupList&, qint16, int) {
        qCWarning(lcRing) << "no item editor in this build";
        return false;
    };
    f.openOptions = [](FrmMain&) {
        qCWarning(lcRing) << "no options dialog in this build";
        return false;
    };
    f.openAbout = [](FrmMain&) { qCWarning(lcRing) << "no about box in this build"; };
    f.chooseFolder = [](const QString&) {
        qCWarning(lcRing) << "no folder chooser in this build";
        return QString();
    };
    // Gives no warning, since an empty text is a normal answer: the key has no display text.
    f.hotKeyName = [](qint32, qint32) { return QString(); };
    const Functions& d = Dialogs();
    if (d.hotKeyName)
        f.hotKeyName = d.hotKeyName;
    if (d.openGroupEditor)
        f.openGroupEditor = d.openGroupEditor;
    if (d.openItemEditor)
        f.openItemEditor = d.openItemEditor;
    if (d.openOptions)
        f.openOptions = d.openOptions;
    if (d.openAbout)
        f.openAbout = d.openAbout;
    if (d.chooseFolder)
        f.chooseFolder = d.chooseFolder;
    f.setHotKey = [](QWidget* window, const QString& name, qint32 shift, qint32 code) {
        return MdlHotKey::SetHotKey(window, name, shift, code);
    };
    f.releaseHotKey = [](QWidget* window) { MdlHotKey::ReleaseHotKey(window); };
    f.subclassWindow = [](FrmMain& window) { MdlHotKey::SubclassWindow(&window, window); };
    f.unsubclassWindow = [](FrmMain& window) { MdlHotKey::UnsubclassWindow(&window); };
    f.createTrayIcon = [](FrmMain& window) {
        auto* icon = new StatusIcon(&window);
        icon->Initialize(&window, StatusIcon::TrayPicture(), QStringLiteral("Kurolo"), true);
        window.SetTrayIcon(icon);
    };
    f.releaseTrayIcon = [](FrmMain& window) {
        // Deleting null does nothing, and the pointer is cleared afterwards, so a second release
        // is harmless.
        delete window.TrayIcon(); // its end removes the icon from the tray
        window.SetTrayIcon(nullptr);
    };
    return f;
}

Functions& Table() {
    static Functions table = Defaults();
    return table;
}

// An empty function counts as not set and gives way to the fallback.
template <typename F> void Take(F& into, const F& from, const F& fallback) {
    into = from ? from : fallback;
}

} // namespace

const Functions& Current() {
    return Table();
}

// Each dialog falls back to the one already installed, so several calls add up: one may bring the
// editors and a later one the about box. The hot key, window procedure and tray functions of the
// argument are ignored.
void SetDialogs(const Functions& dialogs) {
    Functions& d = Dialogs();
    Take(d.openGroupEditor, dialogs.openGroupEditor, d.openGroupEditor);
    Take(d.openItemEditor, dialogs.openItemEditor, d.openItemEditor);
    Take(d.openOptions, dialogs.openOptions, d.openOptions);
    Take(d.openAbout, dialogs.openAbout, d.openAbout);
    Take(d.chooseFolder, dialogs.chooseFolder, d.chooseFolder);
    Take(d.hotKeyName, dialogs.hotKeyName, d.hotKeyName);
    // Assigning the whole table also drops replacements made by SetForTesting, so tests must set
    // theirs after this call.
    Table() = Defaults();
}

// The fallback is the default, not the entry now in the table, so calls don't add up: setting
// openAbout and then, in a second call, only chooseFolder puts openAbout back to its default.
void SetForTesting(const Functions& r) {
    const Functions d = Defaults();
    Functions& t = Table();
    Take(t.openGroupEditor, r.openGroupEditor, d.openGroupEditor);
    Take(t.openItemEditor, r.openItemEditor, d.openItemEditor);
    Take(t.openOptions, r.openOptions, d.openOptions);
    Take(t.openAbout, r.openAbout, d.openAbout);
    Take(t.chooseFolder, r.chooseFolder, d.chooseFolder);
    Take(t.hotKeyName, r.hotKeyName, d.hotKeyName);
    Take(t.setHotKey, r.setHotKey, d.setHotKey);
    Take(t.releaseHotKey, r.releaseHotKey, d.releaseHotKey);
    Take(t.subclassWindow, r.subclassWindow, d.subclassWindow);
    Take(t.unsubclassWindow, r.unsubclassWindow, d.unsubclassWindow);
    Take(t.createTrayIcon, r.createTrayIcon, d.createTrayIcon);
    Take(t.releaseTrayIcon, r.releaseTrayIcon, d.releaseTrayIcon);
}

} // namespace FrmMainSeams
