#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

class QWidget;
class RingWindowTarget;
namespace platform {
class GlobalHotKey;
}

// The ring window's system-wide hot key and the watch on its window that brings the hot key,
// the desktop double-click, the wheel, the middle button and a loss of activation to the ring.
namespace RingHotKey {

// How the ring was summoned: the settings may centre the pointer only for the mouse.
enum class Summons {
    KeyPress,           // the hot key (and "kurolo --show", which stands for it)
    DesktopDoubleClick, // a double-click on the bare desktop, from the desktop hook
    MouseButton,        // the mouse trigger of the settings
};

// The atom "KRLHOTKEY": the ring's hot key is held under it, and the desktop double-click
// library puts it in its message. Interned at the first call that has an X connection; an X
// atom lives as long as the server, so it never changes. 0 without an X connection.
quint32 HotKeyAtom();

// The hot key for the window under the atom of the name, held until the object ends; its
// refusal says why the key is not held (the atom stays all the same).
std::unique_ptr<platform::GlobalHotKey> SetHotKey(QWidget* window, const QString& name,
                                                  qint32 modifiers, qint32 key);

// Shows the ring, or runs the hot-key action while it is shown, with the pointer centred as the
// settings say for that kind of summons.
void Summon(RingWindowTarget& target, Summons how);

// Starts watching the window for the ring (target), and stops again: a hot-key message under
// HotKeyAtom summons the ring (a key press, or the desktop double-click when the message
// carries no key); the middle button is the ring's double-click, each wheel event one
// WheelMove, and a loss of activation hides a shown ring. The atom exists from WatchWindow on,
// so the desktop double-click library, which never creates it, finds it also when no hot key is
// set.
void WatchWindow(QWidget* window, RingWindowTarget& target);
void UnwatchWindow(QWidget* window);

} // namespace RingHotKey
