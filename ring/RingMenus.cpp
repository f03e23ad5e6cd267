/*
 * Builds the window's two popup menus through AddItem and AddBar, which give each entry and
 * separator an object name by which it can be found later. Choosing an entry runs a small lambda
 * that calls the matching command of the window or a function in launch. The lambdas hold the
 * window by reference, and the menus are its children, so Qt deletes them along with it.
 */
#include "ring/RingMenus.h"

#include "launch/Launcher.h"
#include "launch/StartupRegistration.h"
#include "ring/RingWindow.h"

#include <QAction>
#include <QMenu>

namespace RingMenus {
namespace {

// The menu is the context object of the connection, so the handler is dropped when the menu is
// destroyed. The handler takes no argument; Qt leaves out the checked flag that triggered carries.
template <typename Handler>
QAction* AddItem(QMenu* menu, const char* name, const QString& caption, Handler handler) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    QObject::connect(action, &QAction::triggered, menu, handler);
    return action;
}

void AddBar(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

} // namespace

// Entries that share a command with the tray menu have names of their own here, such as
// mnuPop_Exit beside mnuEnd, so a search by name from the window finds just one of them.
QMenu* BuildPopMenu(RingWindow& w) {
    auto* menu = new QMenu(&w);
    menu->setObjectName(QStringLiteral("mnuPop"));
    // The three item entries get the item's caption when the menu pops up.
    AddItem(menu, "mnuExeItem", QStringLiteral("「???」を起動"), [&w] { w.LaunchCommand(); });
    AddItem(menu, "mnuFolderOpen", QStringLiteral("「???」の作業フォルダを開く"),
            [&w] { w.FolderOpenCommand(); });
    AddItem(menu, "mnuEditItem", QStringLiteral("「???」を編集..."), [&w] { w.EditItemCommand(); });
    AddBar(menu, "mnuPop_Bar2");
    AddItem(menu, "mnuPop_EditGroup", QStringLiteral("編集..."), [&w] { w.EditGroupCommand(); });
    AddItem(menu, "mnuPop_Option", QStringLiteral("オプション..."), [&w] { w.OptionCommand(); });
    AddBar(menu, "mnuPop_Bar1");
    AddItem(menu, "mnuHide", QStringLiteral("隠す"), [&w] { w.HideCommand(); });
    AddItem(menu, "mnuPop_Exit", QStringLiteral("終了"), [&w] { w.ExitCommand(); });
    return menu;
}

QMenu* BuildTrayMenu(RingWindow& w) {
    auto* menu = new QMenu(&w);
    menu->setObjectName(QStringLiteral("mnuTray"));
    QAction* show =
        AddItem(menu, "mnuShow", QStringLiteral("アイテムの表示"), [&w] { w.ShowCommand(); });
    menu->setDefaultAction(show);
    AddBar(menu, "mnuBar5");
    AddItem(menu, "mnuEditGroup", QStringLiteral("編集..."), [&w] { w.EditGroupCommand(); });
    AddItem(menu, "mnuOption", QStringLiteral("オプション..."), [&w] { w.OptionCommand(); });
    AddBar(menu, "mnuBar3");
    // Registration, the manual and the support page need nothing from the window, so their
    // handlers capture nothing.
    AddItem(menu, "mnuStartup", QStringLiteral("スタートアップに登録する..."),
            [] { launch::RegisterStartup(); });
    AddItem(menu, "mnuExport", QStringLiteral("ショートカットのエクスポート..."),
            [&w] { w.ExportCommand(); });
    AddBar(menu, "mnuBar2");
    QMenu* help = menu->addMenu(QStringLiteral("ヘルプ"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // A submenu and its entry in the parent menu are two objects, a QMenu and a QAction. Both get
    // the same name, so a lookup must also give the type.
    help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    AddItem(help, "mnuManual", QStringLiteral("マニュアル..."), [] { launch::OpenManual(); });
    AddItem(help, "mnuSupport", QStringLiteral("作成元へ行く..."), [] { launch::OpenSupport(); });
    AddItem(help, "mnuVer", QStringLiteral("バージョン情報..."), [&w] { w.AboutCommand(); });
    AddBar(menu, "mnuBar4");
    AddItem(menu, "mnuEnd", QStringLiteral("終了"), [&w] { w.ExitCommand(); });
    return menu;
}

} // namespace RingMenus
