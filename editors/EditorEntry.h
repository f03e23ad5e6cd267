#pragma once

#include "model/ItemLoadResult.h"
#include "model/KRGroupItem.h"

class QWidget;

// The editors as the ring window opens them. The ring makes itself invisible first (boolHide
// keeps its value) and, when the call returns, always reloads with ReloadAfterEdit: so only what
// reached items.xml survives. Then, unless the ring was hidden before, it removes its shape and
// shows again from the first group (ChangeGroup(0, true, true, true)); CurrentGroup is left as
// it was, so the ring must cope with it naming no group any more.
//
//   hide ring; EditGroupsFromRing(Groups, CurrentGroup, this);        // or EditItemFromRing
//   if (!ReloadAfterEdit(Groups, this)) { close ring; end program; }
//   trim; if (!boolHide) { remove shape; ChangeGroup(0, true, true, true); }

// "編集..." (mnuPop_EditGroup, mnuEditGroup): the group editor on the ring's own group objects,
// modal. True when its OK wrote items.xml; false after Cancel or the close box.
bool EditGroupsFromRing(const GroupList& groups, int currentGroup, QWidget* parent);

// "「...」を編集..." (mnuEditItem): the item editor on item itemIndex of group currentGroup, modal;
// afterwards, OK or not, items.xml is written from groups. The jump-key check works on groups.
// An OK whose values the item file could not take is refused with a message and the editor
// stays open. True when items.xml was written; false when there was no such item or the write
// failed (with a message).
bool EditItemFromRing(const GroupList& groups, int currentGroup, int itemIndex, QWidget* parent);

// Releases every group and loads items.xml again. On failure shows "ショートカットが不正です"
// (OK only), leaves groups empty and returns false: the ring then closes and the program ends.
bool ReloadAfterEdit(GroupList& groups, const RingSettings& ring, QWidget* parent);

// The first-run dialogue (FirstRunDialogue) for a start whose LoadItems failed with why, with
// the group editor of the ring.
bool FirstRunFromRing(GroupList& groups, int currentGroup, const RingSettings& ring,
                      QWidget* parent, const LoadResult& why = LoadResult(LoadError::Missing));
