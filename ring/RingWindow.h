#pragma once

#include "platform/x11/GlobalHotKey.h"
#include "ring/RingAnimationHost.h"
#include "ring/RingAnimations.h"
#include "ring/RingScene.h"
#include "ring/RingServices.h"
#include "ring/RingWindowTarget.h"
#include "settings/Settings.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct LoadResult;
class RingWindowInput;
class QAction;
class QMenu;
class QTimer;
class StatusIcon;

// The ring window: borderless, topmost, as large as the work area, outside the task bar, its
// shape only the ring's icons, the cursor and the caption message. Hidden between uses, with
// an empty shape and without its snapshot and buffers. The animations run on it through
// RingAnimationHost.
class RingWindow : public QWidget, public RingAnimationHost, public RingWindowTarget {
    Q_OBJECT
public:
    // The window runs with settings until applySettings replaces them, and opens and registers
    // what lies outside it through services.
    explicit RingWindow(const Settings& settings = Settings(),
                        const RingServices& services = RingServices::Defaults(),
                        QWidget* parent = nullptr);
    ~RingWindow() override;

    // The load handler: fits the window to the work area, loads the items, shows the tray
    // icon, builds the cursor and message regions, registers the hot key, subclasses the
    // window and installs the desktop hook, and stays hidden. When it ends the program (first
    // run cancelled, hot key refused) the window unloads itself.
    void Load();

    // Hands the caption-message settings to the window.
    void InitMsg(const MessageSettings& message);

    // The settings the window runs with. applySettings replaces them (the options dialog's OK);
    // the animations and handlers read the new value from their next use on, and the options
    // command then re-applies what depends on them (hot key, desktop hook, radii, pictures).
    const Settings& settings() const override { return m_settings; }
    void applySettings(const Settings& settings);
    const RingServices& Services() const { return m_services; }
    // Tests swap single services of a loaded window: every function set in replacement.
    void ReplaceServices(const RingServices& replacement) {
        m_services = m_services.with(replacement);
    }

    // The ring is hidden (not the window's visibility: the options dialog hides the window and
    // leaves this alone).
    bool boolHide() const override { return m_state.boolHide; }
    bool Visible() const override { return isVisible(); }
    // The window has unloaded (or is unloading): nothing is shown again.
    bool Unloaded() const { return m_unloaded; }

    // Shows the ring, or, while it is shown, runs the hot-key action; nothing while a dialog
    // of the program is open.
    void HotKeyProc(bool& MouseMove) override;
    // Hides the ring with the leaving animation.
    void WindowHide() override;
    // Shows the ring again from the first group after a dialog closed, when it was shown
    // before (boolHide clear), with the keyboard focus as at every show; nothing otherwise.
    void ShowAgain();

    // Menu commands.
    void ShowCommand() override;
    void HideCommand();
    void LaunchCommand();
    void FolderOpenCommand();
    void EditGroupCommand();
    void EditItemCommand();
    void OptionCommand();
    // The options command on the dialog's keyboard page (offered when the hot key is refused).
    void KeyboardOptionCommand();
    void AboutCommand();
    void ExitCommand();
    // Brings the window to the foreground and pops up the tray menu with its default item.
    void PopupTrayMenu() override;
    // Input that arrives through the window procedure; handled with the ring's navigation.
    void WheelMove(bool& down) override;
    void DblClick() override;

    // Unloads the window: the query-unload teardown, then the window goes.
    void Unload();

    // The module-level state the animations and the input handlers share.
    RingState& State() { return m_state; }
    const GroupList& Groups() const { return m_state.Groups; }
    qint16 CurrentGroup() const { return m_state.CurrentGroup; }
    RingScene& Scene() { return m_scene; }
    RingAnimations& Animations() { return m_animations; }
    QMenu* popupMenu() const { return m_popupMenu; }
    QMenu* trayMenu() const { return m_trayMenu; }
    // The Tag of mnuExeItem: the index of the item the launch and edit commands act on; -1
    // until an input handler or the hot-key action sets it.
    qint16 ExeItemTag() const { return m_exeItemTag; }
    void SetExeItemTag(qint16 index) { m_exeItemTag = index; }
    // A menu item by its name (mnuExeItem, mnuShow, ...); null for an unknown name.
    QAction* MenuItem(const QString& name) const;
    // The window's place on the screen: the work area it was fitted to.
    QRect WorkArea() const { return m_workArea; }
    // The tray icon the window owns from load to unload; null outside that time.
    StatusIcon* TrayIcon() const { return m_tray; }
    void SetTrayIcon(StatusIcon* icon) { m_tray = icon; }

    // RingAnimationHost.
    void ShowFitted() override;
    QSize ClientSize() const override;
    void ApplyShape(const QRegion& shape) override;
    void Refresh() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool NoDialogOpen() const;
    // The tray menu at the place it was asked for, unless the ring has come back meanwhile.
    void PopupTrayMenuNow();
    void RunOptions(const std::function<bool(RingWindow&)>& open);
    // The monitor, work area and ring centre of the next show; the window fitted to them.
    void PlaceForShow();
    // The ring settings with the centre where the latest placement put it (window coordinates).
    RingSettings PlacedRing() const;
    // The arriving animation of the group, then the window in front with the keyboard focus.
    void ShowRing(qint16 group);
    bool RunFirstRun(const LoadResult& why);
    void LoadPictures();
    void BuildCursorRegion();
    bool LoadGroups(LoadResult* why = nullptr);
    void ReleaseGroups();
    void ReloadAfterEdit(bool wasHidden);
    void RunRemembered(bool folder);
    void InstallDeskHook();
    void ReleaseMemory();
    void QueryUnload();

    Settings m_settings;
    RingServices m_services;
    RingState m_state;
    RingScene m_scene;
    RingAnimations m_animations;
    QMenu* m_popupMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    // A tray menu asked for while the hidden ring still holds the application's focus.
    QTimer* m_trayMenuWait = nullptr;
    QPoint m_trayMenuAt;
    RingWindowInput* m_input = nullptr;
    StatusIcon* m_tray = nullptr;
    QRect m_workArea;
    qint16 m_exeItemTag = -1;
    // Held from registration (granted or refused) to the next registration or the unload.
    std::unique_ptr<platform::GlobalHotKey> m_hotKey;
    bool m_subclassed = false;
    bool m_trayIcon = false;
    bool m_deskHook = false;
    bool m_tornDown = false;
    bool m_unloaded = false;
    // The leaving animation runs, and a summons that came in meanwhile (with its pointer move).
    bool m_hiding = false;
    std::optional<bool> m_summonedWhileHiding;
};
