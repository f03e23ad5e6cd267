#pragma once

#include "platform/core/KeyModifiers.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// The system-wide hot key on X11, in the shape the ring window relies on: an atom table, a
// key registration that another client can refuse, and one hot-key message per press.
//
// The hot-key message reaches the window that registered it as (identifier, pressed key). A
// press of a registered key gives the pressed key as vk << 16 | modifiers in hot-key form
// (never 0). The desktop double-click library sends the same message as an X ClientMessage to
// the window (format 32, type = the atom "KRLHOTKEY", data.l[0] = identifier, data.l[1] = 0 for
// no key, data.l[2] = server time); it is recognised here and delivered the same way. Delivery
// is queued: the handler runs from the event loop, never from inside the X event dispatch.
//
// Everything needs the xcb platform; elsewhere atoms are 0 and registrations are refused.
namespace platform {

// The atom of the name, created when it does not exist yet; 0 when there is no X connection.
// An X atom lives as long as the server: there is nothing to delete.
quint32 InternAtom(const QByteArray& name);

// Why a registration was refused.
enum class HotKeyRefusal {
    None,                // granted
    NoDisplay,           // no X connection, or the window is unknown to the server
    AlreadyRegistered,   // the identifier or the key combination is registered already
    NoKeycode,           // the current keyboard map has no key for the virtual-key code
    HeldByAnotherClient, // another client grabs one of the combinations
};

// Grabs the key (a Windows virtual-key code) with the modifiers on the window's root, under
// every combination of the lock modifiers; says why when it is refused. Nothing of a refused
// attempt stays grabbed. Key 0 is accepted and never fires.
HotKeyRefusal RegisterHotKey(quint64 window, qint32 identifier, KeyModifiers modifiers, qint32 vk);
// Drops the window's registration of that identifier; harmless when there is none.
bool UnregisterHotKey(quint64 window, qint32 identifier);

// The receiver of the window's hot-key messages; an empty function removes it. Messages for a
// window without a receiver are dropped.
using HotKeyMessageHandler = std::function<void(qint32 identifier, qint32 pressedKey)>;
void SetHotKeyMessageHandler(quint64 window, HotKeyMessageHandler handler);

} // namespace platform
