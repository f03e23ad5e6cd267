#pragma once

#include "model/Group.h"

#include <QtGlobal>

// Searches behind the jump keys and the access keys. Key codes and shift masks are in the
// stored form (virtual-key code, 1 Shift 2 Ctrl 4 Alt).

// The first item of the group, in index order, whose jump key is the press; -1 when none is.
int FindJumpItem(const Group& group, int keyCode, int shift);
// The first group, in index order, whose jump key is the press; -1 when none is.
int FindJumpGroup(const GroupList& groups, int keyCode, int shift);

// The character an access key stands for: A-Z and 0-9 as themselves, the keypad digits as
// 0-9, each only without Ctrl and Alt. 0 for any other press.
int AccessKeyChar(int keyCode, int shift);
// The next item after the selected one, wrapping round and never the selected one itself,
// whose caption starts with that character (upper-cased; a caption that starts with anything
// but a single-byte character, or an empty one, never matches); -1 when none does.
int FindAccessItem(const Group& group, int wanted);

// The steps from the current index to the target on a ring of n items, the shorter way
// round: a turn of more than half the ring goes the other way (exactly half keeps its sign).
qint16 ShorterWay(int target, int current, int n);
