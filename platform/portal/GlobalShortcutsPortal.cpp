/*
 * Binds one shortcut through the desktop portal by a chain of asynchronous D-Bus calls. Start
 * reads the portal's version, then Ask sends CreateSession; OnResponse stores the session and goes
 * on to Bind, whose answer ends the chain. Settle closes it with one final state, whichever step
 * succeeds or fails. After that, activation and change signals are matched against the portal's
 * bus name, the session and, where it applies, the shortcut id.
 */
#include "platform/portal/GlobalShortcutsPortal.h"

#include "platform/core/Log.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace platform {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

QDBusMessage Call(const QString& interface, const QString& method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, interface, method);
    call.setArguments(arguments);
    return call;
}

} // namespace

GlobalShortcutsPortal::GlobalShortcutsPortal(const QString& id, const QString& description,
                                             const QString& trigger, QDBusConnection bus,
                                             QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_id(id), m_description(description),
      m_preferred(trigger) {
    // The list type has to be known to Qt D-Bus before Bind puts it into a call.
    RegisterPortalShortcutTypes();
}

// A session exists once CreateSession has been answered. Closing it does not wait for a reply, so
// destruction is not held up by the portal.
GlobalShortcutsPortal::~GlobalShortcutsPortal() {
    if (!m_session.isEmpty())
        m_bus.call(QDBusMessage::createMethodCall(kService, m_session,
                                                  QStringLiteral("org.freedesktop.portal.Session"),
                                                  QStringLiteral("Close")),
                   QDBus::NoBlock);
}

void GlobalShortcutsPortal::Start() {
    // Without a bus, settled() is emitted from inside Start, so connect to it before calling
    // Start.
    if (!m_bus.isConnected()) {
        Settle(State::Unavailable, QStringLiteral("no session bus"));
        return;
    }
    // The portal's version tells whether it has the interface at all; the call starts the
    // portal when the bus can.
    const QDBusPendingCall pending =
        m_bus.asyncCall(Call(QStringLiteral("org.freedesktop.DBus.Properties"),
                             QStringLiteral("Get"), {kInterface, QStringLiteral("version")}));
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        if (reply.isError()) {
            Settle(State::Unavailable, reply.error().message());
            return;
        }
        m_version = reply.value().variant().toUInt();
        // The reply names the portal by its unique bus name, in the form ":1.42", which later
        // signals also carry as their sender. It is stored before the signals are connected
        // because FromPortal turns everything away while it is empty.
        m_owner = reply.reply().service();
        // QtDBus connects by signature text, so renaming a slot or changing its parameter must be
        // repeated in the SLOT strings; the compiler does not check them.
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this,
                      SLOT(OnActivated(QDBusMessage)));
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("ShortcutsChanged"), this,
                      SLOT(OnShortcutsChanged(QDBusMessage)));
        // The counter makes each token new within this object: "kurolo1" for the session, then
        // "kurolo2" for the binding.
        const QString token = QStringLiteral("kurolo%1").arg(++m_tokens);
        Ask(Step::CreateSession, QStringLiteral("CreateSession"),
            {QVariantMap{{QStringLiteral("handle_token"), token},
                         {QStringLiteral("session_handle_token"), token}}});
    });
}

// The last argument must be the options map holding handle_token, since the request path is built
// from it. Only one request is awaited at a time: m_request and m_step are overwritten here.
void GlobalShortcutsPortal::Ask(Step step, const QString& method, const QVariantList& arguments) {
    // The answer comes as a signal on a request object whose path follows from our name and
    // the token; listen before asking, or a quick answer is lost.
    const QString token = arguments.last().toMap().value(QStringLiteral("handle_token")).toString();
    // For example, the bus name ":1.42" loses its colon and becomes "1_42", so with the token
    // "kurolo1" the path ends in "request/1_42/kurolo1".
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    m_request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    m_step = step;
    m_bus.connect(kService, m_request, QStringLiteral("org.freedesktop.portal.Request"),
                  QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
    const QDBusPendingCall pending = m_bus.asyncCall(Call(kInterface, method, arguments));
    auto* watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, step] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        // A successful reply only means that the request was taken; the result comes through
        // OnResponse. The step is compared so that an error is ignored once its step has been
        // answered.
        if (reply.isError() && m_step == step)
            Settle(State::Refused, reply.error().message());
    });
}

// Needs m_session, so it runs only after CreateSession has been answered. The empty string stands
// for no parent window, and without a preferred trigger the key is left out rather than sent
// empty.
void GlobalShortcutsPortal::Bind() {
    const QString token = QStringLiteral("kurolo%1").arg(++m_tokens);
    QVariantMap properties{{QStringLiteral("description"), m_description}};
    if (!m_preferred.isEmpty())
        properties.insert(QStringLiteral("preferred_trigger"), m_preferred);
    Ask(Step::Bind, QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(m_session)),
         QVariant::fromValue(PortalShortcutList{{m_id, properties}}), QString(),
         QVariantMap{{QStringLiteral("handle_token"), token}}});
}

bool GlobalShortcutsPortal::FromPortal(const QDBusMessage& message) const {
    return !m_owner.isEmpty() && message.service() == m_owner;
}

void GlobalShortcutsPortal::OnResponse(const QDBusMessage& message) {
    // The path check drops answers to any request other than the current one, and the size check
    // guards the two reads at(0) and at(1) below.
    if (!FromPortal(message) || message.path() != m_request || message.arguments().size() < 2)
        return;
    // Each request is answered once, so its subscription ends here, before Bind moves m_request to
    // a new path.
    m_bus.disconnect(kService, m_request, QStringLiteral("org.freedesktop.portal.Request"),
                     QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
    // Clearing the step first lets Bind set its own, and keeps a late call error for this step
    // from settling the state.
    const Step step = std::exchange(m_step, Step::None);
    const uint response = message.arguments().at(0).toUInt();
    const QVariantMap results = qdbus_cast<QVariantMap>(message.arguments().at(1));
    // Only zero means success. A refused binding with code 1 gives the problem text "BindShortcuts
    // answered 1".
    if (response != 0) {
        Settle(State::Refused, QStringLiteral("%1 answered %2")
                                   .arg(step == Step::Bind ? QStringLiteral("BindShortcuts")
                                                           : QStringLiteral("CreateSession"))
                                   .arg(response));
        return;
    }
    if (step == Step::CreateSession) {
        m_session = results.value(QStringLiteral("session_handle")).toString();
        // The handle may come as a string or as an object path; the second form is tried when the
        // first yields nothing.
        if (m_session.isEmpty())
            m_session =
                qdbus_cast<QDBusObjectPath>(results.value(QStringLiteral("session_handle"))).path();
        if (m_session.isEmpty())
            Settle(State::Refused, QStringLiteral("no session"));
        else
            Bind();
        return;
    }
    // The trigger is taken before settling, so the log line and the receivers of settled() already
    // see it. A non-empty trigger therefore emits triggerChanged() before settled().
    TakeShortcuts(ShortcutsOf(results));
    Settle(State::Bound);
}

// Looks only at entries with our id. When the list lacks it the old trigger stays, while an entry
// without a trigger_description sets it to "".
void GlobalShortcutsPortal::TakeShortcuts(const PortalShortcutList& shortcuts) {
    for (const PortalShortcut& s : shortcuts) {
        if (s.id != m_id)
            continue;
        const QString trigger =
            s.properties.value(QStringLiteral("trigger_description")).toString();
        if (trigger != m_trigger) {
            m_trigger = trigger;
            Q_EMIT triggerChanged();
        }
    }
}

void GlobalShortcutsPortal::OnActivated(const QDBusMessage& message) {
    const QVariantList a = message.arguments();
    // The size test comes before at(0) and at(1) in the same condition, so the order of these
    // checks matters.
    if (m_state != State::Bound || !FromPortal(message) || a.size() < 2 ||
        qdbus_cast<QDBusObjectPath>(a.at(0)).path() != m_session || a.at(1).toString() != m_id)
        return;
    Q_EMIT activated();
}

void GlobalShortcutsPortal::OnShortcutsChanged(const QDBusMessage& message) {
    const QVariantList a = message.arguments();
    if (!FromPortal(message) || a.size() < 2 ||
        qdbus_cast<QDBusObjectPath>(a.at(0)).path() != m_session)
        return;
    PortalShortcutList shortcuts;
    // The signal's list arrives still marshalled, so it is unpacked by the operators in
    // PortalShortcuts.
    a.at(1).value<QDBusArgument>() >> shortcuts;
    TakeShortcuts(shortcuts);
}

void GlobalShortcutsPortal::Configure() {
    if (!CanConfigure())
        return;
    // Sent without waiting, and the reply is not read; a changed trigger comes back through
    // OnShortcutsChanged.
    m_bus.call(Call(kInterface, QStringLiteral("ConfigureShortcuts"),
                    {QVariant::fromValue(QDBusObjectPath(m_session)), QString(), QVariantMap()}),
               QDBus::NoBlock);
}

// Only the first outcome counts: once the state has left Asking, later calls do nothing, so
// settled() is emitted at most once. The fields are set before the signal so that receivers can
// read them.
void GlobalShortcutsPortal::Settle(State state, const QString& problem) {
    if (m_state != State::Asking)
        return;
    m_state = state;
    m_problem = problem;
    if (state == State::Bound)
        qCInfo(lcPlatform) << "global shortcut" << m_id << "bound by the desktop as" << m_trigger;
    else
        qCInfo(lcPlatform).noquote() << "global shortcuts portal:" << problem;
    Q_EMIT settled();
}

} // namespace platform
