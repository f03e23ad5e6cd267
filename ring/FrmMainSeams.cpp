#include "ring/FrmMainSeams.h"

#include "editors/EditorEntry.h"
#include "options/OptionsEntry.h"
#include "ring/FrmMain.h"
#include "ring/MdlHotKey.h"
#include "ring/StatusIcon.h"

namespace FrmMainSeams {
namespace {

// The hot key and the window procedure are MdlHotKey's, the editors EditorEntry's, the options
// dialog and the about box OptionsEntry's, the tray icon StatusIcon's.
Functions Defaults() {
    Functions f;
    // The editors do not reload: the ring's commands release the groups and reload after them.
    // No parent: the ring window is invisible while they are open.
    f.openGroupEditor = [](GroupList& groups, qint16& currentGroup) {
        return EditGroupsFromRing(groups, currentGroup, nullptr);
    };
    f.openItemEditor = [](GroupList& groups, qint16 currentGroup, int index) {
        return EditItemFromRing(groups, currentGroup, index, nullptr);
    };
    f.openOptions = [](FrmMain& window) { return options::OpenOptionsFromRing(window); };
    f.openAbout = [](FrmMain& window) { options::OpenAboutFromRing(window); };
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
        delete window.TrayIcon(); // its end removes the icon from the tray
        window.SetTrayIcon(nullptr);
    };
    return f;
}

Functions& Table() {
    static Functions table = Defaults();
    return table;
}

template <typename F> void Take(F& into, const F& from, const F& fallback) {
    into = from ? from : fallback;
}

} // namespace

const Functions& Current() {
    return Table();
}

void SetForTesting(const Functions& r) {
    const Functions d = Defaults();
    Functions& t = Table();
    Take(t.openGroupEditor, r.openGroupEditor, d.openGroupEditor);
    Take(t.openItemEditor, r.openItemEditor, d.openItemEditor);
    Take(t.openOptions, r.openOptions, d.openOptions);
    Take(t.openAbout, r.openAbout, d.openAbout);
    Take(t.setHotKey, r.setHotKey, d.setHotKey);
    Take(t.releaseHotKey, r.releaseHotKey, d.releaseHotKey);
    Take(t.subclassWindow, r.subclassWindow, d.subclassWindow);
    Take(t.unsubclassWindow, r.unsubclassWindow, d.unsubclassWindow);
    Take(t.createTrayIcon, r.createTrayIcon, d.createTrayIcon);
    Take(t.releaseTrayIcon, r.releaseTrayIcon, d.releaseTrayIcon);
}

} // namespace FrmMainSeams
