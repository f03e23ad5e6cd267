#pragma once

#include "settings/Settings.h"

// The short-key action a key press is bound to (ShortKeyAction) in keys, or -1 when none is.
// Slots are tried in order and within a slot the actions in order, so a key bound twice acts
// as the entry of the lower slot, and within the same slot as the lower action. Empty entries
// (code 0) never match.
int MatchShortKey(const KeySettings& keys, int keyCode, int shift);
