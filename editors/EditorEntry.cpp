/*
 * Runs the two editors modally over the caller's groups and reports whether the items were saved.
 * The group editor is asked for its own outcome; for the item editor the saving happens here,
 * after it closes.
 */
#include "editors/EditorEntry.h"

#include "editors/EditorWindow.h"
#include "editors/FrmEditGroup.h"
#include "editors/FrmEditItem.h"
#include "editors/SaveMessages.h"
#include "model/ItemFile.h"
#include "platform/MessageBox.h"

using namespace platform;

bool EditGroupsFromRing(const GroupList& groups, int currentGroup, QWidget* parent) {
    FrmEditGroup editor(parent);
    editor.Init(groups, currentGroup);
    RunModal(&editor);
    return editor.Saved();
}

bool EditItemFromRing(const GroupList& groups, int currentGroup, int itemIndex, QWidget* parent) {
    const KRGroupItemPtr group = groups.value(currentGroup);
    const KRShortcutItemPtr item = group ? group->Item(itemIndex) : nullptr;
    if (!item)
        return false;
    FrmEditItem editor(parent);
    editor.Init(item, itemIndex, currentGroup, groups);
    // Captures groups and editor by reference, so the check must not be called once this function
    // has returned.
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
