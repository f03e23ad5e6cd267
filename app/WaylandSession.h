#pragma once

#include <QString>

class RingWindow;
namespace platform {
class GlobalShortcutsPortal;
}

// The program draws and grabs keys through X; in a Wayland session it runs on XWayland.
namespace WaylandSession {

// The session is a Wayland one (XDG_SESSION_TYPE, or a Wayland display in the environment).
bool Detected();

// Chooses the X platform unless the user chose a platform himself. Before the application object.
void PreferXcb();

// The ring's hot key through the desktop's global-shortcuts portal, where the session bus has
// one: bound as "Kurolo を表示" with the stored key as the preferred trigger, its activation
// summoning the ring as the X hot key does, and handed to the window. Where no portal binds it,
// the notice below. The portal object belongs to the window.
platform::GlobalShortcutsPortal* BindDesktopShortcut(RingWindow& window);

// The notice about the hot key under Wayland, shown the first time only: how to bind the show
// command on the running desktop (XDG_CURRENT_DESKTOP), with the offer to copy the command.
// Where it is remembered that it was shown (the program's state folder).
QString NoticeMarkerPath();
QString NoticeText(const QString& currentDesktop, const QString& command);
// The command to bind: "kurolo --show", with the folder when the kurolo on PATH is another.
QString ShowCommand();
void ShowNoticeOnce();

} // namespace WaylandSession
