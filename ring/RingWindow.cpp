#include "ring/RingWindow.h"

#include "model/ItemFile.h"
#include "model/RingGeometry.h"
#include "platform/core/Log.h"
#include "platform/core/MemoryTrim.h"
#include "platform/core/ZeroedImage.h"
#include "platform/sound/Sound.h"
#include "platform/ui/MessageBox.h"
#include "platform/x11/DeskHook.h"
#include "platform/x11/WindowSystem.h"
#include "ring/FirstRunDialogue.h"
#include "ring/RingHotKey.h"
#include "ring/RingMenus.h"
#include "ring/RingPlacement.h"
#include "ring/RingServices.h"
#include "settings/MouseTrigger.h"
#include "settings/SettingsFolder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

using platform::showMessageBox;

namespace {

// While hidden the back buffer shrinks to one pixel: the hidden slide still paints into it.
constexpr QSize kHiddenBuffer(1, 1);
// How long a show waits for the window manager to hand the ring the keyboard.
constexpr int kFocusWait = 1000;
// Longer than the toolkit waits before it counts a window's focus as gone.
constexpr int kFocusHandOver = 600;

// A menu text shows '&' as a mnemonic mark; the caption of an item is shown as it is.
QString MenuText(const QString& text) {
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

RingWindow::RingWindow(const Settings& settings, RingServices& services, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_services(services),
      m_system(services.windowSystem()), m_animations(m_state, m_scene, *this, m_settings),
      m_input(m_state, *this, m_settings) {
    m_scene.SetCentre(QPoint(m_settings.ring.CenterX, m_settings.ring.CenterY));
    setWindowTitle(QStringLiteral("Kurolo"));
    platform::MapLargeBlocks();
    // A managed window (no override-redirect), so the window manager can activate it and give
    // it the keyboard; Tool keeps it out of the task bar where the manager honours that.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The frames go to the window straight from the scene's buffer: no drawing surface of Qt's
    // to fill, copy, clear at each map and give back at each hide.
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_system.prepare(*this);
    m_scene.ResizeBackBuffer(kHiddenBuffer);
    m_popupMenu = RingMenus::BuildPopMenu(*this);
    m_trayMenu = RingMenus::BuildTrayMenu(*this);
    m_trayMenuWait = new QTimer(this);
    m_trayMenuWait->setSingleShot(true);
    m_trayMenuWait->setInterval(kFocusHandOver);
    connect(m_trayMenuWait, &QTimer::timeout, this, &RingWindow::PopupTrayMenuNow);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (m_trayMenuWait->isActive()) {
            m_trayMenuWait->stop();
            PopupTrayMenuNow();
        }
    });
}

RingWindow::~RingWindow() {
    TearDown();
}

QAction* RingWindow::MenuItem(const QString& name) const {
    for (QMenu* menu : {m_popupMenu, m_trayMenu})
        if (auto* action = menu->findChild<QAction*>(name))
            return action;
    return nullptr;
}

void RingWindow::InitMsg(const MessageSettings& message) {
    m_scene.Message().InitMsg(message);
}

void RingWindow::applySettings(const Settings& settings) {
    m_settings = settings;
    m_scene.SetCentre(QPoint(m_settings.ring.CenterX, m_settings.ring.CenterY));
}

// ---- load and unload ----

void RingWindow::Load() {
    // Empty shape, invisible, fitted to the work area, topmost without activation (the window
    // flags); the snapshot is taken at each show.
    m_state.windowRegion = QRegion();
    m_system.setShape(*this, m_state.windowRegion);
    setVisible(false);
    PlaceForShow();

    // No loadable item file: the first run, or the end when it is declined.
    LoadResult why;
    if (!LoadGroups(&why) && !RunFirstRun(why)) {
        Unload();
        return;
    }
    m_tray = m_services.createTrayIcon(*this);
    m_trayIcon = true;
    LoadPictures();
    RegisterHotKeyAtStart();
    // Hidden, with the watch that brings the hot key, the wheel and the rest to the ring.
    m_state.ringHidden = true;
    m_services.watchWindow(*this);
    m_watched = true;
    if (m_settings.behaviour.desktopDoubleClick)
        InstallDeskHook();
    GrabMouseTrigger();
    platform::TrimWorkingSet();
}

bool RingWindow::LoadGroups(LoadResult* why) {
    ReleaseGroups();
    const bool ok = LoadItems(ItemFilePath(), m_state.Groups, PlacedRing(), why);
    if (!ok)
        ReleaseGroups();
    return ok;
}

void RingWindow::ReleaseGroups() {
    m_state.Groups.clear();
}

bool RingWindow::RunFirstRun(const LoadResult& why) {
    ReleaseGroups();
    m_state.CurrentGroup = 0;
    const bool loaded = FirstRunDialogue(
        m_state.Groups, why, PlacedRing(), [this] { return m_services.firstRunGroups(); },
        [this](GroupList&) { m_services.openGroupEditor(m_state.Groups, m_state.CurrentGroup); },
        nullptr);
    if (!loaded)
        ReleaseGroups();
    return loaded;
}

void RingWindow::LoadPictures() {
    const QString cur = SettingsFolderFile(QStringLiteral("cur.bmp"));
    if (QFileInfo::exists(cur))
        m_scene.Pictures().LoadCursorPicture(cur);
    BuildCursorRegion();
    const QString msg = SettingsFolderFile(QStringLiteral("msg.bmp"));
    if (QFileInfo::exists(msg))
        m_scene.Pictures().LoadMessagePicture(msg);
    m_scene.Pictures().BuildMessageTiles();
}

void RingWindow::BuildCursorRegion() {
    m_state.cursorRegion = m_scene.Pictures().CursorRegion(m_scene.Centre());
    m_state.cursorRadius = 0;
}

void RingWindow::GrabMouseTrigger() {
    m_mouseTrigger.reset();
    const qint32 button = m_settings.keys.mouseTriggerButton;
    const qint32 modifiers = m_settings.keys.mouseTriggerShift;
    if (button == MouseTrigger::kNone)
        return;
    m_mouseTrigger = m_services.grabMouseTrigger(
        button, modifiers, [this] { RingHotKey::Summon(*this, RingHotKey::Summons::MouseButton); });
    if (m_mouseTrigger->granted()) {
        m_toldRefusedTrigger.reset();
        return;
    }
    // Another program grabs that button: the program goes on without it and says so once.
    if (m_toldRefusedTrigger == std::pair(button, modifiers))
        return;
    m_toldRefusedTrigger = std::pair(button, modifiers);
    showMessageBox(QStringLiteral("マウスボタン（%1）で表示する設定に失敗しました。"
                                  "ほかのプログラムがこのボタンを使用しています。")
                       .arg(MouseTrigger::Name(button, modifiers)),
                   platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

void RingWindow::InstallDeskHook() {
    m_deskHook = platform::DeskHookInstalled(platform::HookDeskTop(winId()));
    if (!m_deskHook)
        showMessageBox(QStringLiteral("フックに失敗しました。再起動してください。"));
}

void RingWindow::Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    TearDown();
    deleteLater();
}

void RingWindow::closeEvent(QCloseEvent* event) {
    // The unload is never cancelled; the window goes once the teardown is done.
    event->ignore();
    Unload();
}

void RingWindow::TearDown() {
    if (m_tornDown)
        return;
    m_tornDown = true;
    // An animation that is still running stops painting.
    m_state.ringHidden = true;
    setVisible(false);
    ReleaseGroups();
    m_system.setShape(*this, QRegion());
    m_state.windowRegion = QRegion();
    m_state.cursorRegion = QRegion();
    if (m_trayIcon)
        m_services.releaseTrayIcon(std::exchange(m_tray, nullptr));
    m_trayIcon = false;
    m_hotKey.reset();
    m_mouseTrigger.reset();
    if (m_watched)
        m_services.unwatchWindow(*this);
    m_watched = false;
    if (m_settings.behaviour.desktopDoubleClick || m_deskHook)
        platform::UnHookDeskTop();
    m_deskHook = false;
}

// ---- show and hide ----

bool RingWindow::NoDialogOpen() const {
    return !m_unloaded && QApplication::activeModalWidget() == nullptr;
}

void RingWindow::Summon(bool movePointer) {
    if (!NoDialogOpen()) {
        // The dialog has no task bar entry: a summons is how the user finds it again,
        // minimised or under other windows.
        if (QWidget* dialog = m_unloaded ? nullptr : QApplication::activeModalWidget()) {
            if (dialog->isMinimized())
                dialog->showNormal();
            m_system.activate(*dialog);
        }
        return;
    }
    // A summons while the ring leaves (the second click of a desktop double-click whose first
    // click hid it) shows it again once it has left.
    if (m_hiding) {
        m_summonedWhileHiding = movePointer;
        return;
    }
    if (!m_state.ringHidden) {
        switch (m_settings.behaviour.hotKeyAction) {
        case HotKeyAction::Hide:
            HideCommand();
            break;
        case HotKeyAction::Launch:
            if (const GroupPtr g = m_state.Groups.value(m_state.CurrentGroup)) {
                SetCommandItem(g->ItemIndex());
                LaunchCommand();
            }
            break;
        case HotKeyAction::Nothing:
            break;
        }
        return;
    }
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // What lies under the window, in window coordinates: the work area's part of the screen,
    // so the snapshot, the ring centre and the pointer agree when the work area is offset; on
    // the monitor the ring goes to.
    PlaceForShow();
    TakeSnapshot();
    // Opaque frames paint into the snapshot itself. Otherwise only what the frames paint is
    // ever shown, so the buffer need not start as a copy.
    if (!m_scene.PaintOverSnapshot(m_workArea.size()))
        m_scene.BackBuffer() = platform::ZeroedImage(m_workArea.size(), m_scene.BufferFormat());
    m_state.ringHidden = false;
    if (movePointer)
        m_system.warpPointer(m_workArea.topLeft() + m_scene.Centre());
    if (m_settings.sounds.playRollUpSound)
        PlaySound(m_settings.sounds.SEUp);
    ShowRing(m_state.CurrentGroup);
}

void RingWindow::TakeSnapshot() {
    // Where a compositing manager runs, the window shows its frames over the live desktop and
    // needs no snapshot; the choice is made while the window is hidden.
    const bool composited = m_system.composited();
    if (!isVisible() && !m_system.nativeWindowFits(*this, composited))
        RemakeNativeWindow();
    m_scene.SetTranslucent(m_system.setTranslucent(*this, composited));
    if (m_scene.Translucent()) {
        m_scene.ReleaseSnapshot();
        return;
    }
    // Taken where it costs nothing until the frames paint over it; where that cannot be, the
    // whole of it comes at once.
    if (QImage kept = m_system.keepSnapshot(m_workArea); !kept.isNull()) {
        m_scene.SetPicDsk(kept);
        m_scene.SetSnapshotSource([this](const std::vector<QRect>& rects, QImage& into) {
            m_system.readSnapshot(rects, into);
        });
        return;
    }
    m_scene.SetSnapshotSource(nullptr);
    m_scene.SetPicDsk(m_system.grabScreen(m_workArea));
}

void RingWindow::RemakeNativeWindow() {
    const bool hotKey = m_hotKey != nullptr;
    m_hotKey.reset();
    if (m_watched)
        m_services.unwatchWindow(*this);
    if (m_deskHook)
        platform::UnHookDeskTop();
    destroy();
    m_system.prepare(*this);
    if (m_watched)
        m_services.watchWindow(*this);
    if (hotKey) {
        RegisterHotKey();
        UpdateTrayTip();
    }
    if (m_deskHook)
        m_deskHook = platform::DeskHookInstalled(platform::HookDeskTop(winId()));
}

void RingWindow::PlaceForShow() {
    const auto [monitors, primary] = RingPlacement::CurrentMonitors();
    if (monitors.isEmpty()) {
        m_workArea = m_system.workArea(*this);
    } else {
        const platform::PointerWhereabouts pointer = m_system.pointerWhereabouts();
        const RingPlacement::Place place = RingPlacement::PlaceRing(
            monitors, primary,
            RingPlacement::FollowedPoint(monitors, primary, pointer.position, pointer.focusedFrame),
            QPoint(m_settings.ring.CenterX, m_settings.ring.CenterY),
            monitors[primary].geometry.size());
        m_workArea = place.workArea;
        if (place.centre != m_scene.Centre()) {
            // The items keep the centre they sit around, for their regions and hit tests.
            m_scene.SetCentre(place.centre);
            RelayoutGroups(m_state.Groups, PlacedRing());
            if (!m_state.cursorRegion.isEmpty())
                BuildCursorRegion();
        }
    }
    if (geometry() != m_workArea)
        setGeometry(m_workArea);
}

RingSettings RingWindow::PlacedRing() const {
    RingSettings ring = m_settings.ring;
    ring.CenterX = m_scene.Centre().x();
    ring.CenterY = m_scene.Centre().y();
    return ring;
}

void RingWindow::ShowRing(qint16 group) {
    m_animations.ChangeGroup(group, true, true, true);
    // Every show takes the keyboard: after an editor or the options dialog as after the hot key.
    if (!m_state.ringHidden && !m_unloaded) {
        m_system.activate(*this);
        // The ring takes keys from here on: they must reach it, not the window the manager
        // is still handing the focus back from.
        m_system.waitForFocus(*this, kFocusWait);
    }
}

void RingWindow::ShowAgain() {
    if (m_state.ringHidden || m_unloaded)
        return;
    PlaceForShow();
    // The next frame sets the shape; nothing shows before it.
    m_system.setShape(*this, QRegion());
    ShowRing(0);
}

void RingWindow::WindowHide() {
    if (m_state.ringHidden)
        return;
    m_hiding = true;
    m_animations.ChangeGroup(qint16(m_state.CurrentGroup + 1), false, true, false);
    m_hiding = false;
    m_state.windowRegion = QRegion();
    m_system.setShape(*this, m_state.windowRegion);
    m_state.ringHidden = true;
    setVisible(false);
    ReleaseMemory();
    if (const std::optional<bool> summoned = std::exchange(m_summonedWhileHiding, std::nullopt))
        QTimer::singleShot(0, this, [this, movePointer = *summoned] {
            if (!m_unloaded)
                Summon(movePointer);
        });
}

void RingWindow::ReleaseMemory() {
    m_scene.ReleaseSnapshot();
    m_system.releaseSnapshot();
    m_scene.ResizeBackBuffer(kHiddenBuffer);
    m_system.releaseFrames();
    platform::TrimWorkingSet();
}

// ---- input ----

void RingWindow::WheelMove(bool down) {
    m_input.WheelMove(down);
}

void RingWindow::DblClick() {
    m_input.DblClick();
}

bool RingWindow::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // The middle button belongs to the window's watch, which sees it first when it is there.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return QWidget::event(event);
    switch (type) {
    case QEvent::KeyPress:
        m_input.KeyPress(static_cast<QKeyEvent*>(event));
        return true;
    case QEvent::MouseButtonPress:
        m_input.MousePress(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        m_input.MouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        m_input.MouseRelease(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        m_input.MouseDoubleClick(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QWidget::event(event);
    }
}

void RingWindow::SlideItems(qint16 steps) {
    m_animations.SlideItems(steps);
}

void RingWindow::ChangeGroup(qint16 groupIndex, bool inward, bool clockwise, bool showNew) {
    m_animations.ChangeGroup(groupIndex, inward, clockwise, showNew);
}

void RingWindow::ReturnToFirst() {
    m_animations.ReturnToFirst();
}

void RingWindow::SetPopupCaptions(const QString& exeItem, const QString& folderOpen,
                                  const QString& editItem) {
    const std::pair<const char*, const QString*> captions[] = {
        {"mnuExeItem", &exeItem}, {"mnuFolderOpen", &folderOpen}, {"mnuEditItem", &editItem}};
    for (const auto& [name, text] : captions) {
        if (QAction* action = MenuItem(QLatin1String(name)))
            action->setText(MenuText(*text));
    }
}

void RingWindow::ShowPopup(QPointF pos) {
    m_popupMenu->setDefaultAction(MenuItem(QStringLiteral("mnuExeItem")));
    m_popupMenu->exec(mapToGlobal(pos.toPoint()));
}

void RingWindow::PlaySound(const QString& file) {
    m_services.playSound(file);
}

// ---- the window side of the animations ----

void RingWindow::ShowFitted() {
    if (m_unloaded)
        return;
    if (geometry() != m_workArea)
        setGeometry(m_workArea);
    if (!isVisible()) {
        // The window manager drops the window's state when it is withdrawn.
        m_system.prepareShow(*this);
        setVisible(true);
    }
}

QSize RingWindow::ClientSize() const {
    return size();
}

void RingWindow::ApplyShape(const QRegion& shape) {
    // The hidden window keeps its empty shape: a slide while hidden must not show at the
    // next map.
    if (m_state.ringHidden || m_unloaded)
        return;
    m_system.setShape(*this, shape);
}

void RingWindow::ApplyFrameShape(const QRegion& shape) {
    // A translucent window shows its frames as they are painted; its shape only says where it
    // takes clicks, and waits for the rest: every new shape, of either kind, has the compositing
    // manager take the whole window again.
    if (m_scene.Translucent())
        return;
    ApplyShape(shape);
}

void RingWindow::Refresh() {
    if (m_state.ringHidden || !isVisible())
        return;
    // Only where the frame painted: where the last one was and this one is not lies outside
    // the shape, and the screen shows what is below the window there.
    // A translucent window shows all it holds: what the frames before painted goes too, and
    // only that: the compositing manager composes again what it is sent.
    if (m_scene.Translucent())
        m_system.present(*this, m_scene.BackBuffer(), m_scene.TakeChanged());
    else
        m_system.presentWhole(*this, m_scene.BackBuffer(), m_scene.Painted());
}

QPaintEngine* RingWindow::paintEngine() const {
    return nullptr;
}

void RingWindow::paintEvent(QPaintEvent* event) {
    const QImage& back = m_scene.BackBuffer();
    if (back.size() != size())
        return;
    // Outside what the last frame painted nothing shows: an expose of the whole window costs
    // only the ring.
    m_system.present(*this, back, event->region() & m_scene.Painted());
}
