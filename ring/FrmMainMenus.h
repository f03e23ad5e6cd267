#pragma once

class FrmMain;
class QMenu;

// The ring window's two popup menus with their items named and captioned as the window knows
// them: mnuPop (right-click on the ring) and mnuTray (the tray icon). The items are wired to
// the window's commands.
namespace FrmMainMenus {

QMenu* BuildPopMenu(FrmMain& window);
QMenu* BuildTrayMenu(FrmMain& window);

} // namespace FrmMainMenus
