#pragma once

class QWidget;
namespace platform {
class GlobalShortcutsPortal;
}

// The line of the options dialog's keyboard page about the desktop's own shortcut for the ring
// (the global-shortcuts portal): the trigger the desktop assigned, or that it is being asked
// or refused, and, where the portal offers it, a button that opens the desktop's shortcut
// settings. Kept up to date while the page lives; nothing without a portal.
void AddDesktopShortcutLine(QWidget* keyboardPage, platform::GlobalShortcutsPortal* shortcut);
