#include "app/RingDialogs.h"

#include "editors/CommonDialogs.h"
#include "editors/EditorEntry.h"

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
    dialogs.chooseFolder = [](const QString& prompt) { return editors::BrowseForFolder(prompt); };
    return RingServices::Defaults().with(dialogs);
}
