#pragma once

#include <QString>

// The display text of a key binding: the modifier prefix ("Shift + ", "Ctrl + ", "Alt + ", in
// that order) and the key's name; the empty text when the key has no name, or when forHotKey
// is set and the key may not be the hot key. shift is always in key-event form (1 Shift,
// 2 Ctrl, 4 Alt); a hot-key binding is converted before it is named.
QString KeyName(int code, int shift, bool forHotKey);
