#pragma once

#include "platform/x11/HotKey.h"

#include <QString>
#include <QtGlobal>

namespace platform {

// A system-wide hot key held for one window under the atom of its name: the key's grab is held
// from construction until the object ends. The atom exists also when the grab is refused, so
// messages under it still count; refusal() says why the key itself is not held.
class GlobalHotKey {
public:
    GlobalHotKey(quint64 window, const QString& name, KeyModifiers modifiers, qint32 vk);
    virtual ~GlobalHotKey();
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;

    bool granted() const { return m_refusal == HotKeyRefusal::None; }
    HotKeyRefusal refusal() const { return m_refusal; }
    // The atom of the name; 0 without an X connection.
    quint32 atom() const { return m_atom; }

protected:
    // Holds nothing and answers as given: for stand-ins that never reach the X server.
    explicit GlobalHotKey(HotKeyRefusal answer) : m_refusal(answer) {}

private:
    quint64 m_window = 0;
    quint32 m_atom = 0;
    HotKeyRefusal m_refusal = HotKeyRefusal::NoDisplay;
};

} // namespace platform
