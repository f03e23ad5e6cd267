#pragma once

#include "model/Group.h"

class QWidget;

// The editors as the ring window opens them. The ring makes itself invisible first (ringHidden
// keeps its value) and, when the call returns, always reloads items.xml: so only what reached
// the file survives.

// "編集..." (mnuPop_EditGroup, mnuEditGroup): the group editor on the ring's own group objects,
// modal. True when its OK wrote items.xml; false after Cancel or the close box.
bool EditGroupsFromRing(const GroupList& groups, int currentGroup, QWidget* parent);

// "「...」を編集..." (mnuEditItem): the item editor on item itemIndex of group currentGroup, modal;
// afterwards, OK or not, items.xml is written from groups. The jump-key check works on groups.
// An OK whose values the item file could not take, or whose write fails, is refused with a
// message and the editor stays open with the edit. True when items.xml was written; false when
// there was no such item or the write failed (with a message).
bool EditItemFromRing(const GroupList& groups, int currentGroup, int itemIndex, QWidget* parent);
