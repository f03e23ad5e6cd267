#pragma once

#include "platform/x11/ButtonGrab.h"
#include "platform/x11/GlobalHotKey.h"
#include "ring/RingAnimationHost.h"
#include "ring/RingAnimations.h"
#include "ring/RingInput.h"
#include "ring/RingInputTarget.h"
#include "ring/RingScene.h"
#include "ring/RingWindowTarget.h"
#include "settings/Settings.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

struct LoadResult;
class RingServices;
class QAction;
namespace platform {
class GlobalShortcutsPortal;
class WindowSystem;
} // namespace platform
class QMenu;
class QTimer;
class StatusIcon;

// The ring window: borderless, topmost, as large as the work area, outside the task bar, its
// shape only the ring's icons, the cursor and the caption message. Hidden between uses, with
// an empty shape and without its snapshot and buffers. The animations run on it through
// RingAnimationHost; its keys and mouse buttons go to the ring's navigation (RingInput), which
// asks its way back through RingInputTarget.
class RingWindow : public QWidget,
                   public RingAnimationHost,
                   public RingWindowTarget,
                   public RingInputTarget {
    Q_OBJECT
public:
    // The window runs with settings until applySettings replaces them, and opens and registers
    // what lies outside it through services, which must outlive it.
    RingWindow(const Settings& settings, RingServices& services, QWidget* parent = nullptr);
    ~RingWindow() override;

    // Made ready at start: fits the window to the work area, loads the items, shows the tray
    // icon, builds the cursor and message regions, registers the hot key, starts the window
    // watch and installs the desktop hook, and stays hidden. When the first run is cancelled
    // the window unloads itself.
    void Load();

    // Hands the caption-message settings to the window.
    void InitMsg(const MessageSettings& message);

    // The settings the window runs with. applySettings replaces them (the options dialog's OK);
    // the animations and handlers read the new value from their next use on, and the options
    // command then re-applies what depends on them (hot key, desktop hook, radii, pictures).
    const Settings& settings() const override { return m_settings; }
    void applySettings(const Settings& settings);

    // The ring is hidden (not the window's visibility: the options dialog hides the window and
    // leaves this alone).
    bool isRingHidden() const override { return m_state.ringHidden; }
    bool Visible() const override { return isVisible(); }
    // The window has unloaded (or is unloading): nothing is shown again.
    bool Unloaded() const { return m_unloaded; }

    // Shows the ring (with the pointer on its centre when movePointer is set), or, while it is
    // shown, runs the hot-key action; nothing while a dialog of the program is open.
    void Summon(bool movePointer) override;
    // Hides the ring with the leaving animation.
    void WindowHide() override;
    // Shows the ring again from the first group after a dialog closed, when it was shown
    // before (ringHidden clear), with the keyboard focus as at every show; nothing otherwise.
    void ShowAgain();

    // Menu commands.
    void ShowCommand() override;
    void HideCommand() override;
    void LaunchCommand() override;
    void FolderOpenCommand() override;
    void EditGroupCommand();
    void EditItemCommand();
    void OptionCommand();
    // The options command on the dialog's keyboard page (offered when the hot key is refused).
    void KeyboardOptionCommand();
    // The desktop's own shortcut for the ring (the global-shortcuts portal), which start-up
    // hands in where the session has one; once the desktop holds it, the X grab goes. Null
    // without. Its activation is the hot key's (start-up connects it).
    void SetDesktopShortcut(platform::GlobalShortcutsPortal* shortcut);
    platform::GlobalShortcutsPortal* DesktopShortcut() const;
    void AboutCommand();
    // Exports the ring's groups as shortcut files into a folder the user chooses.
    void ExportCommand();
    void ExitCommand();
    // Pops up the tray menu at the pointer, once the hidden ring has let go of the focus.
    void PopupTrayMenu() override;
    // The wheel and the middle button, which reach the window through its watch; handled with
    // the ring's navigation.
    void WheelMove(bool down) override;
    void DblClick() override;

    // Unloads the window: the tray icon, the hot key, the watch and the desktop hook go, then
    // the window itself (from the event loop).
    void Unload();

    // The state the window shares with its animations and its input handlers.
    RingState& State() { return m_state; }
    const GroupList& Groups() const { return m_state.Groups; }
    qint16 CurrentGroup() const { return m_state.CurrentGroup; }
    RingScene& Scene() { return m_scene; }
    // The index of the item the launch and edit commands act on; -1 until an input handler or
    // the hot-key action sets it.
    qint16 CommandItem() const { return m_commandItem; }
    void SetCommandItem(qint16 index) override { m_commandItem = index; }
    // A menu item by its name (mnuExeItem, mnuShow, ...); null for an unknown name.
    QAction* MenuItem(const QString& name) const;
    // The tray icon from load to unload; null without one.
    const StatusIcon* TrayIcon() const { return m_tray; }
    // The window's place on the screen: the work area it was fitted to.
    QRect WorkArea() const { return m_workArea; }

    // RingAnimationHost.
    void ShowFitted() override;
    QSize ClientSize() const override;
    void ApplyShape(const QRegion& shape) override;
    void ApplyFrameShape(const QRegion& shape) override;
    void Refresh() override;
    void PlaySound(const QString& file) override;

protected:
    // Key presses and the mouse (but the middle button and the wheel, which the watch takes)
    // go to the ring's navigation before anything else sees them.
    bool event(QEvent* event) override;
    // Nothing paints on the window through Qt: present() puts the frames on it.
    QPaintEngine* paintEngine() const override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // RingInputTarget: the navigation's requests.
    void SlideItems(qint16 steps) override;
    void ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew) override;
    void ReturnToFirst() override;
    void SetPopupCaptions(const QString& exeItem, const QString& folderOpen,
                          const QString& editItem) override;
    void ShowPopup(QPointF pos) override;

    bool NoDialogOpen() const;
    // The hot key (RingWindowHotKey.cpp): the stored key registered, at the load with the offer
    // of a free key when the desktop refuses it, after the options dialog with the refusal said
    // once per key; the tray's tip says when there is none.
    void RegisterHotKey();
    bool DesktopHoldsHotKey() const;
    void RegisterHotKeyAtStart();
    void RegisterHotKeyAfterOptions();
    bool HotKeyRefused() const;
    bool HotKeyInvalid() const;
    QString HotKeyName(platform::KeyModifiers shift, qint32 code);
    QString RefusalReason();
    void UpdateTrayTip();
    void RememberRefusal(const QString& record);
    void OpenKeyboardPageLater();
    // The tray menu at the place it was asked for, unless the ring has come back meanwhile.
    void PopupTrayMenuNow();
    // The options dialog on its first page, or on its keyboard page.
    void RunOptions(bool keyboardPage);
    // The monitor, work area and ring centre of the next show; the window fitted to them.
    void PlaceForShow();
    // The screen under the window, for the frames to restore from.
    void TakeSnapshot();
    // A native window of the other kind, translucent or shaped, while hidden: what knows the
    // window by its number lets go of it and takes the new one.
    void RemakeNativeWindow();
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
    void GrabMouseTrigger();
    void ReleaseMemory();
    // Lets go of everything Load took; once.
    void TearDown();

    Settings m_settings;
    RingServices& m_services;
    platform::WindowSystem& m_system;
    RingState m_state;
    RingScene m_scene;
    RingAnimations m_animations;
    RingInput m_input;
    QMenu* m_popupMenu = nullptr;
    QMenu* m_trayMenu = nullptr;
    // A tray menu asked for while the hidden ring still holds the application's focus.
    QTimer* m_trayMenuWait = nullptr;
    QPoint m_trayMenuAt;
    StatusIcon* m_tray = nullptr;
    QRect m_workArea;
    qint16 m_commandItem = -1;
    // Held from registration (granted or refused) to the next registration or the unload.
    std::unique_ptr<platform::GlobalHotKey> m_hotKey;
    // The refused key last said in this process (RefusedHotKey::Record), "" for none.
    QString m_reportedRefusal;
    // Guarded: the portal may be a child of the window, ending while the window itself ends.
    QPointer<platform::GlobalShortcutsPortal> m_desktopShortcut;
    // The same for the mouse trigger, and the trigger whose refusal was last told, so that a
    // refused trigger is told once, not at every close of the options dialog.
    std::unique_ptr<platform::ButtonGrab> m_mouseTrigger;
    std::optional<std::pair<qint32, qint32>> m_toldRefusedTrigger;
    bool m_watched = false;
    bool m_trayIcon = false;
    bool m_deskHook = false;
    bool m_tornDown = false;
    bool m_unloaded = false;
    // The leaving animation runs, and a summons that came in meanwhile (with its pointer move).
    bool m_hiding = false;
    std::optional<bool> m_summonedWhileHiding;
};
