/*
 * Ties a hot key's registration to an object's lifetime, using the name's atom as identifier.
 */
#include "platform/x11/GlobalHotKey.h"

namespace platform {

GlobalHotKey::GlobalHotKey(quint64 window, const QString& name, KeyModifiers modifiers, qint32 vk)
    : m_window(window), m_atom(InternAtom(name.toUtf8())) {
    // Without a window or an atom, m_refusal keeps its initial NoDisplay.
    if (m_window != 0 && m_atom != 0)
        m_refusal = RegisterHotKey(m_window, qint32(m_atom), modifiers, vk);
}

GlobalHotKey::~GlobalHotKey() {
    if (m_atom != 0 && granted())
        UnregisterHotKey(m_window, qint32(m_atom));
}

} // namespace platform
