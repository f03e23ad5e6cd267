#include "ring/RingHotKey.h"

#include "platform/core/Log.h"
#include "platform/x11/ButtonGrab.h"
#include "platform/x11/DeskHook.h"
#include "platform/x11/FocusArrival.h"
#include "platform/x11/GlobalHotKey.h"
#include "platform/x11/OutsidePress.h"
#include "platform/x11/X11WindowSystem.h"
#include "ring/RingWindowTarget.h"

#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace RingHotKey {
namespace {

// The X buttons of one notch of the wheel, away from and toward the user.
constexpr quint8 kWheelUp = 4;
constexpr quint8 kWheelDown = 5;

// A loss of activation hides a shown ring.
void LoseActivation(RingWindowTarget& target) {
    if (target.Visible() && !target.isRingHidden())
        target.WindowHide();
}

// The window's event filter, its hot-key messages and its link to the application's activation.
//
// Qt reports the application's loss of activation only after a short wait for the focus to
// arrive at another window of its own (about 100 ms), so the loss caused by a hide can come in
// while the next show is already running, and would hide the new ring. A loss counts only when
// it is real at the moment it is served: the application is still inactive, the window has
// neither Qt's nor the server's focus, and it has held the focus since it was last shown.
class WindowWatch : public QObject {
public:
    WindowWatch(QWidget* window, RingWindowTarget& target)
        : QObject(window), m_window(window), m_target(&target) {
        window->installEventFilter(this);
        m_winId = quint64(window->winId());
        m_focusedSinceShown =
            window->isVisible() && QGuiApplication::focusWindow() == window->windowHandle();
        // The server's focus arriving at the shown window counts as held since the show.
        new platform::FocusArrival(this, m_winId, [this] {
            if (m_window && m_window->isVisible())
                m_focusedSinceShown = true;
        });
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive && DeactivationIsReal())
                        LoseActivation(*m_target);
                });
        RingWindowTarget* ring = m_target;
        // A press outside the shape is a loss of activation whatever the window manager does
        // with the focus.
        m_outside = new OutsidePress(window, [ring] { LoseActivation(*ring); });
        platform::SetHotKeyMessageHandler(m_winId, [ring](qint32 identifier, qint32 pressedKey) {
            // Messages under another identifier are someone else's.
            if (identifier != 0 && quint32(identifier) == HotKeyAtom())
                Summon(*ring, pressedKey == 0 ? Summons::DesktopDoubleClick : Summons::KeyPress);
        });
    }
    ~WindowWatch() override {
        delete m_outside.data();
        platform::SetHotKeyMessageHandler(m_winId, {});
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool DeactivationIsReal() const {
        // Qt updates its focus window before it reports the state, its active widget after; the
        // server's focus may already be back while the report waits in Qt's queue.
        return m_focusedSinceShown &&
               QGuiApplication::applicationState() != Qt::ApplicationActive && m_window &&
               QGuiApplication::focusWindow() != m_window->windowHandle() &&
               !platform::X11WindowSystem::HasInputFocus(m_window);
    }

    QPointer<QWidget> m_window;
    QPointer<OutsidePress> m_outside;
    std::unique_ptr<platform::ButtonGrab> m_wheel;
    RingWindowTarget* m_target;
    quint64 m_winId = 0;
    bool m_focusedSinceShown = false;
};

bool WindowWatch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        m_focusedSinceShown = false;
        // While the ring is shown the wheel turns it wherever the pointer is; a wheel that
        // another client takes from the root still works over the ring itself (below).
        m_wheel = std::make_unique<platform::ButtonGrab>(
            std::vector<quint8>{kWheelUp, kWheelDown}, platform::ButtonGrab::kAnyModifiers,
            [this](quint8 button, QPoint) {
                if (m_window && m_window->isVisible())
                    m_target->WheelMove(button == kWheelDown);
            });
        return false;
    case QEvent::Hide:
        m_wheel.reset();
        return false;
    case QEvent::WindowActivate:
        m_focusedSinceShown = true;
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A quick second middle click comes as a double-click event; it is a press all the same.
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton)
            return false;
        // The middle button acts as the ring's double-click.
        m_target->DblClick();
        return true;
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        int delta = wheel->angleDelta().y();
        // Qt turns a vertical wheel into a horizontal one while Alt is held.
        if (delta == 0 && (wheel->modifiers() & Qt::AltModifier))
            delta = wheel->angleDelta().x();
        if (delta == 0)
            return false; // horizontal wheels and scroll phases without a turn
        // Each wheel event is one notch, toward the user when the turn is negative.
        m_target->WheelMove(delta < 0);
        return true;
    }
    default:
        return false;
    }
}

QHash<QWidget*, QPointer<WindowWatch>>& Watches() {
    static QHash<QWidget*, QPointer<WindowWatch>> watches;
    return watches;
}

} // namespace

quint32 HotKeyAtom() {
    static quint32 atom = 0;
    if (atom == 0)
        atom = platform::InternAtom(QByteArray(platform::kHotKeyAtomName));
    return atom;
}

std::unique_ptr<platform::GlobalHotKey> SetHotKey(QWidget* window, const QString& name,
                                                  qint32 modifiers, qint32 key) {
    auto hotKey = std::make_unique<platform::GlobalHotKey>(
        window ? quint64(window->winId()) : 0, name,
        platform::KeyModifiers::fromHotKeyForm(modifiers), key);
    if (!hotKey->granted())
        qCInfo(lcRing) << "hot key" << modifiers << key << "refused:" << int(hotKey->refusal());
    return hotKey;
}

void Summon(RingWindowTarget& target, Summons how) {
    const BehaviourSettings& b = target.settings().behaviour;
    target.Summon(b.centreOnPointer && (how != Summons::KeyPress || !b.centreOnPointerMouseOnly));
}

void WatchWindow(QWidget* window, RingWindowTarget& target) {
    if (!window)
        return;
    UnwatchWindow(window);
    // The desktop double-click library looks the atom up and never creates it.
    HotKeyAtom();
    Watches().insert(window, new WindowWatch(window, target));
}

void UnwatchWindow(QWidget* window) {
    const QPointer<WindowWatch> watch = Watches().take(window);
    delete watch.data();
}

} // namespace RingHotKey
