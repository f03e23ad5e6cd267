#pragma once

class RingWindow;
class QMenu;

// The ring window's two popup menus with their items named and captioned as the window knows
// them: popupMenu (right-click on the ring) and trayMenu (the tray icon). The items are wired to
// the window's commands.
namespace RingMenus {

QMenu* BuildPopMenu(RingWindow& window);
QMenu* BuildTrayMenu(RingWindow& window);

} // namespace RingMenus
