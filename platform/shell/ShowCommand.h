#pragma once

#include <QtGlobal>

namespace platform {

// How an item's program shows its first window: the Windows show command stored with the item.
// A number outside the enum (a hand-edited item file) is kept as it is and shows normally.
enum class ShowCommand : qint32 {
    Normal = 1,
    ShowMinimized = 2, // minimised and active
    Maximized = 3,
    Minimized = 6,         // minimised, the next window active: the editor's "最小化"
    MinimizedInactive = 7, // minimised, the active window stays
};

} // namespace platform
