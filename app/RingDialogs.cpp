#include "app/RingDialogs.h"

#include "editors/CommonDialogs.h"
#include "editors/EditorEntry.h"
#include "editors/KeyName.h"
#include "options/OptionsEntry.h"
#include "platform/x11/KeyMap.h"

RingServices ProgramRingServices() {
    RingServices dialogs;
    // The editors do not reload: the ring's commands release the groups and reload after them.
    // No parent: the ring window is invisible while they are open.
    dialogs.openGroupEditor = [](GroupList& groups, qint16& currentGroup) {
        return EditGroupsFromRing(groups, currentGroup, nullptr);
    };
    dialogs.openItemEditor = [](GroupList& groups, qint16 currentGroup, int index) {
        return EditItemFromRing(groups, currentGroup, index, nullptr);
    };
    dialogs.openOptions = [](RingWindow& window) { return options::OpenOptionsFromRing(window); };
    dialogs.openKeyboardOptions = [](RingWindow& window) {
        return options::OpenOptionsFromRing(window, options::kKeyboardPage);
    };
    dialogs.openAbout = [](RingWindow& window) { options::OpenAboutFromRing(window); };
    dialogs.chooseFolder = [](const QString& prompt) { return editors::BrowseForFolder(prompt); };
    dialogs.hotKeyName = [](qint32 shift, qint32 code) {
        return KeyName(code, platform::KeyModifiers::fromHotKeyForm(shift).toEventForm(), false);
    };
    return RingServices::Defaults().with(dialogs);
}
