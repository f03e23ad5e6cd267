#pragma once

#include "platform/portal/PortalShortcuts.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace platform {

// One system-wide shortcut bound through the desktop's global-shortcuts portal
// (org.freedesktop.portal.GlobalShortcuts on the session bus): a session, the one shortcut bound
// in it with a preferred trigger, and its activations. The desktop decides the trigger (and may
// ask the user); what it assigned is trigger(). Answers and activations count only when they
// come from the portal that was asked, for our session and our shortcut.
class GlobalShortcutsPortal : public QObject {
    Q_OBJECT
public:
    enum class State {
        Asking,      // the portal is being asked (or the user is being asked by the desktop)
        Unavailable, // no portal with global shortcuts on the bus
        Bound,       // the desktop holds the shortcut
        Refused,     // the portal is there, but the session or the binding was refused
    };

    // trigger: the preferred trigger in the portal's syntax ("CTRL+ALT+a"), "" for none.
    GlobalShortcutsPortal(const QString& id, const QString& description, const QString& trigger,
                          QDBusConnection bus = QDBusConnection::sessionBus(),
                          QObject* parent = nullptr);
    ~GlobalShortcutsPortal() override;

    // Asks the portal; the answer comes with settled().
    void Start();

    State state() const { return m_state; }
    // The trigger the desktop shows for the shortcut ("" before it is bound or when it gives
    // none); why it is not bound, for the log, once it is refused or unavailable.
    QString trigger() const { return m_trigger; }
    QString problem() const { return m_problem; }
    // The portal's interface version; ConfigureShortcuts, which opens the desktop's own
    // settings for the session's shortcuts, comes with version 2.
    uint version() const { return m_version; }
    bool CanConfigure() const { return m_state == State::Bound && m_version >= 2; }
    void Configure();

Q_SIGNALS:
    // The state left Asking.
    void settled();
    void activated();
    // The desktop assigned another trigger.
    void triggerChanged();

private Q_SLOTS:
    void OnResponse(const QDBusMessage& message);
    void OnActivated(const QDBusMessage& message);
    void OnShortcutsChanged(const QDBusMessage& message);

private:
    enum class Step { None, CreateSession, Bind };
    void Ask(Step step, const QString& method, const QVariantList& arguments);
    void Bind();
    void Settle(State state, const QString& problem = {});
    void TakeShortcuts(const PortalShortcutList& shortcuts);
    bool FromPortal(const QDBusMessage& message) const;

    QDBusConnection m_bus;
    QString m_id, m_description, m_preferred;
    State m_state = State::Asking;
    Step m_step = Step::None;
    QString m_request; // the request whose answer is awaited
    QString m_owner;   // the portal's unique name
    QString m_session;
    QString m_trigger, m_problem;
    uint m_version = 0;
    int m_tokens = 0;
};

} // namespace platform
