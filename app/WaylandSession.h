#pragma once

#include <QString>

// The program draws and grabs keys through X; in a Wayland session it runs on XWayland.
namespace WaylandSession {

// The session is a Wayland one (XDG_SESSION_TYPE, or a Wayland display in the environment).
bool Detected();

// Chooses the X platform unless the user chose a platform himself. Before the application object.
void PreferXcb();

// The notice about the hot key under Wayland, shown the first time only: where it is
// remembered that it was shown (the program's state folder).
QString NoticeMarkerPath();
void ShowNoticeOnce();

} // namespace WaylandSession
