#pragma once

#include "model/Group.h"

#include <QString>

class QWidget;

// The jump-key rules between items and groups: duplicates inside a group and between groups are
// refused; a group key equal to an item key in another group is allowed after a warning that
// Ignore switches off for good (NotAskKeyCompete in krl.ini).

// An empty group: its only item has neither caption nor path.
bool IsEmptyGroup(const Group& group);

// NotAskKeyCompete as stored (0 when missing); nonzero switches the overlap warnings off.
qint32 ReadNotAskKeyCompete();
void WriteNotAskKeyCompete(); // "-1"

// The texts of the jump-key boxes: an item's key that another item of its group has, an item's
// key that a group has, two groups with one key, a group's key that an item of another group has,
// and the key of an item moved into a group where another item has it (which is then cleared).
QString SameGroupItemKeyText(const QString& otherItem);
QString ItemKeyOfGroupText(const QString& otherGroup, const QString& ownGroup,
                           const QString& keyName);
QString SharedGroupKeyText(const QString& earlierGroup, const QString& laterGroup);
QString GroupKeyOfItemText(const QString& testedGroup, const QString& itemGroup,
                           const QString& item, const QString& keyName);
QString MovedItemKeyClearedText(const QString& otherItem, const QString& movedItem);
inline const QString kNoGroupsMessage = QStringLiteral("グループがありません。");
QString EmptyGroupMessage();

// The item check: may the item at itemIndex of group groupIndex (-1: not in the group yet)
// take the binding (code, shift)? Works on whichever array the caller edits: the ring's groups,
// or the group editor's working array.
bool CheckItemJumpKey(const GroupList& groups, int itemIndex, int groupIndex, int code, int shift,
                      QWidget* parent = nullptr);

// The group editor's commit check; on a stop, select names the group to select (-1: none).
struct CommitCheckResult {
    bool passed = false;
    int select = -1;
};
CommitCheckResult CommitJumpKeyCheck(const GroupList& groups, QWidget* parent = nullptr);

// After moved was put into target: a key already used by another item of target (one with a
// different path) is cleared after a message. True when the key was cleared.
bool MoveJumpKeyCheck(const Group& target, ShortcutItem& moved, QWidget* parent = nullptr);
