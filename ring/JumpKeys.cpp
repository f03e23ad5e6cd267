#include "ring/JumpKeys.h"

#include "platform/x11/KeyMap.h"

#include <cstdlib>

int FindJumpItem(const Group& group, int keyCode, int shift) {
    for (int i = 0; i < group.ItemNum(); ++i) {
        const ShortcutItemPtr item = group.Item(i);
        if (item && item->KeyChar() == keyCode && item->KeyShift() == shift)
            return i;
    }
    return -1;
}

int FindJumpGroup(const GroupList& groups, int keyCode, int shift) {
    for (int i = 0; i < groups.size(); ++i) {
        const GroupPtr& g = groups.at(i);
        if (g && g->KeyChar() == keyCode && g->KeyShift() == shift)
            return i;
    }
    return -1;
}

int AccessKeyChar(int keyCode, int shift) {
    using platform::KeyModifiers;
    const KeyModifiers held = KeyModifiers::fromEventForm(shift);
    if (!held.isEmpty() && held != KeyModifiers::Shift)
        return 0;
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return keyCode;
    if (keyCode >= platform::VkNumpad0 && keyCode <= platform::VkNumpad0 + 9)
        return keyCode - platform::VkNumpad0 + '0';
    return 0;
}

namespace {

// The first character of a caption as a single-byte code, upper-cased; 0 when the caption is
// empty or starts with a character that takes more than one byte in the code page.
int FirstCharUpper(const QString& caption) {
    if (caption.isEmpty())
        return 0;
    const char16_t c = caption.at(0).unicode();
    if (c >= 0x80)
        return 0;
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

} // namespace

int FindAccessItem(const Group& group, int wanted) {
    if (wanted == 0)
        return -1;
    const int n = group.ItemNum();
    const int selected = group.ItemIndex();
    for (int k = 1; k < n; ++k) {
        // selected + 1 ... n - 1, then 0 ... selected - 1.
        const int i = ((selected + k) % n + n) % n;
        if (i == selected)
            continue;
        const ShortcutItemPtr item = group.Item(i);
        if (item && FirstCharUpper(item->Caption()) == wanted)
            return i;
    }
    return -1;
}

qint16 ShorterWay(int target, int current, int n) {
    int steps = target - current;
    // |steps| > n / 2, in whole numbers.
    if (2 * std::abs(steps) > n)
        steps += steps > 0 ? -n : n;
    return qint16(steps);
}
