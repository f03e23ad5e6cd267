#include "app/RingDialogs.h"

#include "editors/CommonDialogs.h"
#include "editors/EditorEntry.h"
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
    f.chooseFolder = [](const QString& prompt) { return editors::BrowseForFolder(prompt); };
    FrmMainSeams::SetDialogs(f);
}
