#pragma once

#include <Qt>
#include <QtGlobal>

namespace platform {

// The modifier keys held with the key of a binding. Stored bindings keep the Windows masks in one
// of two forms, fixed by where they are stored: the key-event form (1 Shift, 2 Ctrl, 4 Alt) of
// jump keys and short keys, and the hot-key form (1 Alt, 2 Ctrl, 4 Shift) of the global hot key.
// Bits beyond those three mean nothing in either form. They are carried unchanged, so a value
// read from a file is written back as it was, and a binding that has them matches no key press.
class KeyModifiers {
public:
    // Scoped, so that a modifier is never taken for a stored mask of either form.
    enum class Modifier : qint32 { Shift = 1, Ctrl = 2, Alt = 4 };
    using enum Modifier;

    constexpr KeyModifiers() = default;
    constexpr KeyModifiers(Modifier modifier) : m_eventForm(qint32(modifier)) {}

    static constexpr KeyModifiers fromEventForm(qint32 mask) { return KeyModifiers(mask); }
    static constexpr KeyModifiers fromHotKeyForm(qint32 mask) {
        return KeyModifiers(SwapShiftAndAlt(mask));
    }
    // Shift, Ctrl and Alt of Qt's modifiers; Meta and the keypad flag are not part of a binding.
    static constexpr KeyModifiers fromQt(Qt::KeyboardModifiers modifiers) {
        KeyModifiers m;
        if (modifiers & Qt::ShiftModifier)
            m |= Shift;
        if (modifiers & Qt::ControlModifier)
            m |= Ctrl;
        if (modifiers & Qt::AltModifier)
            m |= Alt;
        return m;
    }

    constexpr qint32 toEventForm() const { return m_eventForm; }
    constexpr qint32 toHotKeyForm() const { return SwapShiftAndAlt(m_eventForm); }

    constexpr bool has(Modifier modifier) const { return m_eventForm & qint32(modifier); }
    constexpr bool isEmpty() const { return m_eventForm == 0; }
    // Only Shift, Ctrl and Alt: what a key name shows and a capture box takes.
    constexpr KeyModifiers namedOnly() const { return KeyModifiers(m_eventForm & 7); }

    constexpr KeyModifiers& operator|=(KeyModifiers other) {
        m_eventForm |= other.m_eventForm;
        return *this;
    }
    friend constexpr KeyModifiers operator|(KeyModifiers a, KeyModifiers b) { return a |= b; }
    friend constexpr bool operator==(KeyModifiers, KeyModifiers) = default;

private:
    constexpr explicit KeyModifiers(qint32 eventForm) : m_eventForm(eventForm) {}
    // The two forms differ only in where Shift and Alt sit; every other bit stays.
    static constexpr qint32 SwapShiftAndAlt(qint32 mask) {
        return (mask & ~5) | ((mask & 1) << 2) | ((mask & 4) >> 2);
    }

    qint32 m_eventForm = 0;
};

} // namespace platform
