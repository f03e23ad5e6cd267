#include "app/RingDialogs.h"

#include "editors/CommonDialogs.h"
#include "editors/EditorEntry.h"
#include "editors/KeyName.h"
#include "options/OptionsEntry.h"
#include "platform/KeyMap.h"
#include "ring/FrmMainSeams.h"

void InstallRingDialogs() {
    FrmMainSeams::Functions f;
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
    f.chooseFolder = [](const QString& prompt) { return editors::BrowseForFolder(prompt); };
    f.hotKeyName = [](qint32 shift, qint32 code) {
        return KeyName(code, platform::HotKeyShiftToEventShift(shift), false);
    };
    FrmMainSeams::SetDialogs(f);
}
