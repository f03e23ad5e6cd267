/*
 * Builds the table of replaceable callbacks through which the ring reaches dialogs, hot key and
 * tray icon. Defaults fills it with callbacks that either do the real work or, for the dialogs,
 * log a warning and answer as if cancelled. A caller then lays its own callbacks over that table
 * using with, which yields a merged copy.
 */
#include "ring/RingServices.h"

#include "model/ApplicationGroups.h"
#include "platform/apps/ApplicationIndex.h"
#include "platform/core/Log.h"
#include "platform/x11/GlobalHotKey.h"
#include "ring/RingHotKey.h"
#include "ring/RingWindow.h"
#include "ring/StatusIcon.h"

namespace {

// An empty std::function converts to false, so a callback left unset keeps what into already
// holds.
template <typename F> void Take(F& into, const F& from) {
    if (from)
        into = from;
}

} // namespace

RingServices RingServices::Defaults() {
    RingServices f;
    f.openGroupEditor = [](GroupList&, qint16&) {
        qCWarning(lcRing) << "no group editor in this build";
        return false;
    };
    // The application index is consulted when this callback runs, not while the table is built.
    f.firstRunGroups = [] {
        return ApplicationGroups(platform::ApplicationIndex::instance().shownApps(),
                                 platform::UserLanguage());
    };
    f.openItemEditor = [](GroupList&, qint16, int) {
        qCWarning(lcRing) << "no item editor in this build";
        return false;
    };
    f.openOptions = [](RingWindow&) {
        qCWarning(lcRing) << "no options dialog in this build";
        return false;
    };
    f.openAbout = [](RingWindow&) { qCWarning(lcRing) << "no about box in this build"; };
    // The empty string reads as a cancelled choice.
    f.chooseFolder = [](const QString&) {
        qCWarning(lcRing) << "no folder chooser in this build";
        return QString();
    };
    f.hotKeyName = [](qint32, qint32) { return QString(); };
    f.setHotKey = [](QWidget* window, const QString& name, qint32 shift, qint32 code) {
        return RingHotKey::SetHotKey(window, name, shift, code);
    };
    f.subclassWindow = [](RingWindow& window) { RingHotKey::SubclassWindow(&window, window); };
    f.unsubclassWindow = [](RingWindow& window) { RingHotKey::UnsubclassWindow(&window); };
    f.createTrayIcon = [](RingWindow& window) {
        auto* icon = new StatusIcon(&window);
        icon->Initialize(&window, StatusIcon::TrayPicture(), QStringLiteral("Kurolo"), true);
        window.SetTrayIcon(icon);
    };
    f.releaseTrayIcon = [](RingWindow& window) {
        // Delete comes first because the pointer is read back from the window; clearing it
        // afterwards leaves no dangling icon, and a null one is harmless.
        delete window.TrayIcon(); // its end removes the icon from the tray
        window.SetTrayIcon(nullptr);
    };
    return f;
}

// Callbacks set in r win over this object's, and neither source changes: if r sets just openAbout,
// the result has r's openAbout and this table's other callbacks. A callback added to the table
// needs its own Take line here, or r's value for it is dropped.
RingServices RingServices::with(const RingServices& r) const {
    RingServices t = *this;
    Take(t.openGroupEditor, r.openGroupEditor);
    Take(t.firstRunGroups, r.firstRunGroups);
    Take(t.openItemEditor, r.openItemEditor);
    Take(t.openOptions, r.openOptions);
    Take(t.openKeyboardOptions, r.openKeyboardOptions);
    Take(t.openAbout, r.openAbout);
    Take(t.chooseFolder, r.chooseFolder);
    Take(t.hotKeyName, r.hotKeyName);
    Take(t.setHotKey, r.setHotKey);
    Take(t.subclassWindow, r.subclassWindow);
    Take(t.unsubclassWindow, r.unsubclassWindow);
    Take(t.createTrayIcon, r.createTrayIcon);
    Take(t.releaseTrayIcon, r.releaseTrayIcon);
    return t;
}
