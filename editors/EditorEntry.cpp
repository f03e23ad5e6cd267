#include "editors/EditorEntry.h"

#include "editors/EditorWindow.h"
#include "editors/GroupEditor.h"
#include "editors/ItemEditor.h"
#include "editors/SaveMessages.h"
#include "model/ItemFile.h"
#include "platform/ui/MessageBox.h"

using namespace platform;

bool EditGroupsFromRing(const GroupList& groups, int currentGroup, QWidget* parent) {
    GroupEditor editor(parent);
    editor.Init(groups, currentGroup);
    RunModal(&editor);
    return editor.Saved();
}

bool EditItemFromRing(const GroupList& groups, int currentGroup, int itemIndex, QWidget* parent) {
    const GroupPtr group = groups.value(currentGroup);
    const ShortcutItemPtr item = group ? group->Item(itemIndex) : nullptr;
    if (!item)
        return false;
    ItemEditor editor(parent);
    editor.Init(item, itemIndex, currentGroup, groups);
    // OK writes the file before the editor closes: what cannot be stored, or a write that fails
    // (a full disk), is said and the editor stays open with the edit.
    bool written = false;
    editor.SetCommitCheck([&] {
        const SaveResult saved = SaveItems(groups);
        ShowSaveError(saved, groups, &editor);
        written = saved.ok();
        return written;
    });
    RunModal(&editor);
    if (written)
        return true;
    // Cancel and the close box write the ring's groups all the same, as they always have.
    const SaveResult saved = SaveItems(groups);
    ShowSaveError(saved, groups, parent);
    return saved.ok();
}
