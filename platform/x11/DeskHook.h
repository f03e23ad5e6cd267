#pragma once

#include <QtGlobal>

// The launcher's side of the desktop double-click library. libdeskhook.so is loaded by name
// from the program folder at the first call of either function (again at the next call while
// it cannot be loaded); a library that cannot be loaded or lacks its exports counts as the
// hook's failure.
//
// While installed, a left double-click on the bare desktop reaches the ring window as the
// hot-key message: an X ClientMessage sent to that window (XSendEvent, propagate False,
// NoEventMask), format 32, message_type = the atom "KRLHOTKEY", data.l[0] = the hot-key
// identifier (that atom's value), data.l[1] = the pressed key, 0 from the hook (a real hot-key
// press uses non-zero), data.l[2] = the X server time of the click. The library looks the atom up
// when it is installed and never creates it: the ring window must have created it by then.

namespace platform {

// The library's X-side reading of the atom name; the ring window creates it at start.
inline constexpr char kHotKeyAtomName[] = "KRLHOTKEY";

// Installs the detector for the ring window (an X window id). 1 = installed; 0 = refused (no
// library, no XInput 2.1, no atom "KRLHOTKEY", no such window); -1 = no X display. Installing
// while installed replaces the detector.
qint32 HookDeskTop(unsigned long window);

// Stops the detector and waits for its thread. Nonzero = a detector was removed; 0 = none
// was installed, or the library cannot be loaded.
qint32 UnHookDeskTop();

// The caller's reading of HookDeskTop's result: 0 and -1, taken as 16-bit numbers, are failure.
inline bool DeskHookInstalled(qint32 result) {
    const qint16 low = static_cast<qint16>(result);
    return low != 0 && low != -1;
}

// Tests only: forgets the loaded library so the next call loads it again from the program
// folder. Call it with the detector removed.
void ForgetDeskHookForTesting();

} // namespace platform
