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
    editor.SetCommitCheck([&] {
        const SaveResult check = CheckItemsForSave(groups);
        ShowSaveError(check, groups, &editor);
        return check.ok();
    });
    RunModal(&editor);
    const SaveResult saved = SaveItems(groups);
    ShowSaveError(saved, groups, parent);
    return saved.ok();
}
