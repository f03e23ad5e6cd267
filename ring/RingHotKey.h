#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QWidget;
class RingWindowTarget;
namespace platform {
class GlobalHotKey;
}

// The ring window's system-wide hot key and its window procedure. The hot key and the desktop
// double-click arrive as one hot-key message, told apart by a zero lParam (the double-click).
namespace RingHotKey {

// The hot-key message, with its Windows number: the one message that keeps the (identifier,
// lParam) form, as the hot key and the desktop double-click library both send it.
inline constexpr quint32 WM_HOTKEY = 0x312;

// The identifier hot-key messages must carry to count: the atom "KRLHOTKEY", under which the
// ring's hot key is held and which the desktop double-click library finds (X atoms never go
// away, so it is the same number for both).
qint32 HotKeyIdentifier();

// The hot key for the window under the atom of the name, held until the object ends; its
// refusal says why the key is not held (the atom stays held all the same).
std::unique_ptr<platform::GlobalHotKey> SetHotKey(QWidget* window, const QString& name,
                                                  qint32 modifiers, qint32 key);

// Puts the window procedure in front of the window's own event handling, with target as the
// ring, and takes it away again: hot-key messages go through WindowProc; the middle button
// (the ring's double-click), each wheel event (one WheelMove) and a loss of activation (a
// shown ring hides) reach the ring as plain calls. The atom "KRLHOTKEY" exists from SubclassWindow
// on, so the desktop double-click library can be installed also when no hot key is set.
void SubclassWindow(QWidget* window, RingWindowTarget& target);
void UnsubclassWindow(QWidget* window);

// The message table: WM_HOTKEY with the held identifier shows the ring (HotKeyProc), with the
// pointer centred as the settings say for a key press (lParam not 0) or the desktop
// double-click (lParam 0). True when the message was handled here; false = pass it on.
bool WindowProc(RingWindowTarget& target, quint32 message, qint64 wParam, qint64 lParam);

} // namespace RingHotKey
