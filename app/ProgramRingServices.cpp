/*
 * Forwards the ring's requests to the editors, the options pages, the hot key, the sound player
 * and X11, so that the ring's code reaches them through virtual calls alone. The class has no data
 * members: what lasts lives in the application index, in the handles given to the caller and in
 * one window system object. Hot keys and button grabs go out as unique_ptr and belong to the
 * caller, while a tray icon goes out as a plain pointer that is meant to come back through
 * releaseTrayIcon.
 */
#include "app/ProgramRingServices.h"

#include "editors/CommonDialogs.h"
#include "editors/EditorEntry.h"
#include "editors/KeyName.h"
#include "model/ApplicationGroups.h"
#include "options/OptionsEntry.h"
#include "platform/apps/ApplicationIndex.h"
#include "platform/sound/Sound.h"
#include "platform/x11/ButtonGrab.h"
#include "platform/x11/GlobalHotKey.h"
#include "platform/x11/KeyMap.h"
#include "platform/x11/X11WindowSystem.h"
#include "ring/RingHotKey.h"
#include "ring/RingWindow.h"
#include "ring/StatusIcon.h"

// The editors do not reload: the ring's commands release the groups and reload after them. No
// parent: the ring window is invisible while they are open.
bool ProgramRingServices::openGroupEditor(GroupList& groups, qint16& currentGroup) {
    return EditGroupsFromRing(groups, currentGroup, nullptr);
}

GroupList ProgramRingServices::firstRunGroups() {
    return ApplicationGroups(platform::ApplicationIndex::instance().shownApps(),
                             platform::UserLanguage());
}

bool ProgramRingServices::openItemEditor(GroupList& groups, qint16 currentGroup, int index) {
    return EditItemFromRing(groups, currentGroup, index, nullptr);
}

bool ProgramRingServices::openOptions(RingWindow& window) {
    return options::OpenOptionsFromRing(window);
}

bool ProgramRingServices::openKeyboardOptions(RingWindow& window) {
    return options::OpenOptionsFromRing(window, options::kKeyboardPage);
}

void ProgramRingServices::openAbout(RingWindow& window) {
    options::OpenAboutFromRing(window);
}

QString ProgramRingServices::chooseFolder(const QString& prompt) {
    return editors::BrowseForFolder(prompt);
}

QString ProgramRingServices::hotKeyName(qint32 shift, qint32 code) {
    // The stored modifiers are in the hot key's form and KeyName is given the event form, hence
    // the conversion. Note the order: KeyName takes the code first, this method the modifiers.
    return KeyName(code, platform::KeyModifiers::fromHotKeyForm(shift).toEventForm(), false);
}

std::unique_ptr<platform::GlobalHotKey>
ProgramRingServices::setHotKey(QWidget* window, const QString& name, qint32 shift, qint32 code) {
    return RingHotKey::SetHotKey(window, name, shift, code);
}

std::unique_ptr<platform::ButtonGrab>
ProgramRingServices::grabMouseTrigger(qint32 button, qint32 modifiers,
                                      std::function<void()> pressed) {
    // The grab reports which button was pressed and where; the wrapper drops both, since the
    // ring's callback takes no arguments. The cast keeps the low eight bits of the button, so 257
    // would grab button 1. An empty callback would throw at the first press, not here.
    return std::make_unique<platform::ButtonGrab>(
        std::vector<quint8>{quint8(button)}, modifiers,
        [pressed = std::move(pressed)](quint8, QPoint) { pressed(); });
}

void ProgramRingServices::watchWindow(RingWindow& window) {
    RingHotKey::WatchWindow(&window, window);
}

void ProgramRingServices::unwatchWindow(RingWindow& window) {
    RingHotKey::UnwatchWindow(&window);
}

StatusIcon* ProgramRingServices::createTrayIcon(RingWindow& window) {
    auto* icon = new StatusIcon(&window);
    icon->Initialize(&window, StatusIcon::TrayPicture(), QStringLiteral("Kurolo"), true);
    return icon;
}

void ProgramRingServices::releaseTrayIcon(StatusIcon* icon) {
    // Deleting null does nothing, so a caller without an icon may call this too. Afterwards the
    // caller's pointer dangles and must not be used again.
    delete icon; // its end removes the icon from the tray
}

void ProgramRingServices::playSound(const QString& file) {
    platform::PlaySound(file);
}

platform::WindowSystem& ProgramRingServices::windowSystem() {
    // Built on the first call and shared by every later one, so the returned reference stays good
    // until the process's static objects are destroyed.
    static platform::X11WindowSystem x11;
    return x11;
}
