#pragma once

class RingWindow;
class QMenu;

// The ring window's two popup menus with their items named and captioned as the window knows
// them: mnuPop (right-click on the ring) and mnuTray (the tray icon), children of the window.
// The items are wired to the window's commands.
namespace RingMenus {

QMenu* BuildPopMenu(RingWindow& window);
QMenu* BuildTrayMenu(RingWindow& window);

} // namespace RingMenus
