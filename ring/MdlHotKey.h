#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;
class RingWindowTarget;

// The ring window's system-wide hot key and its window procedure. The hot key and the desktop
// double-click arrive as one hot-key message, told apart by a zero lParam (the double-click).
namespace MdlHotKey {

// Window messages the procedure knows, with their Windows numbers.
inline constexpr quint32 WM_ACTIVATEAPP = 0x1C;
inline constexpr quint32 WM_LBUTTONDBLCLK = 0x203;
inline constexpr quint32 WM_MBUTTONDOWN = 0x207;
inline constexpr quint32 WM_MOUSEWHEEL = 0x20A;
inline constexpr quint32 WM_HOTKEY = 0x312;

// The atom held for the hot key; 0 = none.
quint32 HotKeyAtom();
// The identifier hot-key messages must carry to count: the held atom, or while none is held
// the atom "KRLHOTKEY" that the desktop double-click library finds (X atoms never go away, so
// the two are the same number once either exists).
qint32 HotKeyIdentifier();

// Registers the hot key for the window under the atom of the name; nonzero when accepted. The
// atom stays held even when the registration is refused.
qint32 SetHotKey(QWidget* window, const QString& name, qint32 modifiers, qint32 key);
void ReleaseHotKey(QWidget* window);

// Puts WindowProc in front of the window's own event handling, with target as the ring, and
// takes it away again. The atom "KRLHOTKEY" exists from SubclassWindow on, so the desktop
// double-click library can be installed also when no hot key is set.
void SubclassWindow(QWidget* window, RingWindowTarget& target);
void UnsubclassWindow(QWidget* window);

// The message table. True when the message was handled here; false = pass it on to the
// window's own handling. WM_MBUTTONDOWN is handed to the ring's double-click handler, as the
// window's own procedure would handle WM_LBUTTONDBLCLK, and counts as handled.
bool WindowProc(RingWindowTarget& target, quint32 message, qint64 wParam, qint64 lParam);

} // namespace MdlHotKey
