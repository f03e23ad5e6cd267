// A back end of the desktop portal for global shortcuts, for the tests: the real front end
// (xdg-desktop-portal) hands it the sessions and bind requests of the program under test. It
// records each bind request, answers with the trigger and response the test set, and emits
// Activated when the test asks. The test reaches it on /org/kurolo/TestPortal.
#include "platform/portal/PortalShortcuts.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDateTime>

namespace {

// Registers one virtual object at two paths of the session bus and routes each call by path, then
// interface, then member. Calls on the control path set or read the state that calls on the portal
// path use: CreateSession stores the session Activate signals for, SetAnswer fixes what later
// BindShortcuts calls return, and Binds reads the log they fill. All of this lasts as long as the
// process, so a test sets its answer before it binds and finds its own request at the end of the
// log.
const QString kName = QStringLiteral("org.freedesktop.impl.portal.desktop.kurolotest");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kImpl = QStringLiteral("org.freedesktop.impl.portal.GlobalShortcuts");
const QString kControlPath = QStringLiteral("/org/kurolo/TestPortal");

class Backend : public QDBusVirtualObject {
public:
    // The control interface is spelled out so that a QDBusInterface can learn its methods and
    // argument types. Other paths list only the version property, though handleMessage takes
    // methods there too.
    QString introspect(const QString& path) const override {
        if (path == kControlPath)
            return QStringLiteral(R"(<interface name="org.kurolo.TestPortal">
  <method name="SetAnswer"><arg type="u" direction="in"/><arg type="s" direction="in"/></method>
  <method name="Activate"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
  <method name="Binds"><arg type="as" direction="out"/></method>
</interface>)");
        return QStringLiteral(R"(<interface name="org.freedesktop.impl.portal.GlobalShortcuts">
  <property name="version" type="u" access="read"/>
</interface>)");
    }

    // True means the message was dealt with here, reply included; false hands it back to Qt as not
    // handled.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QDBusConnection bus = connection;
        const QString member = message.member();
        const QVariantList a = message.arguments();
        if (message.path() == kControlPath) {
            if (member == QLatin1String("SetAnswer") && a.size() == 2) {
                m_response = a.at(0).toUInt();
                m_trigger = a.at(1).toString();
                return bus.send(message.createReply());
            }
            if (member == QLatin1String("Activate") && a.size() == 1) {
                // Without a session there is no path to put in the signal, so nothing is sent and
                // the caller gets false.
                const bool any = !m_session.isEmpty();
                if (any) {
                    QDBusMessage signal =
                        QDBusMessage::createSignal(kPortalPath, kImpl, QStringLiteral("Activated"));
                    // The id goes out unchecked, so a test can activate a shortcut that was never
                    // bound.
                    signal << QVariant::fromValue(QDBusObjectPath(m_session)) << a.at(0)
                           << quint64(QDateTime::currentMSecsSinceEpoch()) << QVariantMap();
                    bus.send(signal);
                }
                return bus.send(message.createReply(any));
            }
            if (member == QLatin1String("Binds"))
                return bus.send(message.createReply(m_binds));
            return false;
        }
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            // Get must return a D-Bus variant, hence the QDBusVariant inside the QVariant;
            // GetAll's map wraps its values by itself. The property name is not looked at.
            const QVariant version = QVariant::fromValue(QDBusVariant(uint(1)));
            if (member == QLatin1String("Get"))
                return bus.send(message.createReply(version));
            if (member == QLatin1String("GetAll"))
                return bus.send(
                    message.createReply(QVariantMap{{QStringLiteral("version"), uint(1)}}));
            return false;
        }
        // Close is only acknowledged: m_session stays until the next CreateSession replaces it.
        if (message.interface() == QLatin1String("org.freedesktop.impl.portal.Session") &&
            member == QLatin1String("Close"))
            return bus.send(message.createReply());
        if (message.interface() != kImpl)
            return false;
        if (member == QLatin1String("CreateSession") && a.size() == 4) {
            m_session = qdbus_cast<QDBusObjectPath>(a.at(1)).path();
            QDBusMessage reply = message.createReply();
            reply << uint(0) << QVariantMap();
            return bus.send(reply);
        }
        if (member == QLatin1String("BindShortcuts") && a.size() == 5) {
            platform::PortalShortcutList asked;
            // A compound argument arrives still marshalled, so it is streamed out with the
            // operators of the portal types.
            a.at(2).value<QDBusArgument>() >> asked;
            platform::PortalShortcutList bound;
            for (const platform::PortalShortcut& s : asked) {
                // Logged before the response is looked at, so refused requests show up too, as in
                // "show|Kurolo を表示|ALT+space". A missing property leaves its field empty.
                m_binds
                    << QStringLiteral("%1|%2|%3")
                           .arg(s.id, s.properties.value(QStringLiteral("description")).toString(),
                                s.properties.value(QStringLiteral("preferred_trigger")).toString());
                bound.append({s.id,
                              {{QStringLiteral("description"),
                                s.properties.value(QStringLiteral("description"))},
                               {QStringLiteral("trigger_description"), m_trigger}}});
            }
            QDBusMessage reply = message.createReply();
            QVariantMap results;
            // Only a response of 0 carries shortcuts; after SetAnswer(2, "") the reply is 2 with
            // an empty map.
            if (m_response == 0)
                results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(bound));
            reply << m_response << results;
            return bus.send(reply);
        }
        if (member == QLatin1String("ListShortcuts")) {
            QDBusMessage reply = message.createReply();
            reply << uint(0) << QVariantMap();
            return bus.send(reply);
        }
        return false;
    }

private:
    QString m_session;
    QStringList m_binds;
    uint m_response = 0;
    QString m_trigger = QStringLiteral("Alt+Space");
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Must come before the first bind request, which is read and answered with these types.
    platform::RegisterPortalShortcutTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    Backend backend;
    // SubPath also brings in calls to objects below the portal path, such as Close on a session.
    // The name is taken last, so whoever sees it finds both objects in place.
    if (!bus.registerVirtualObject(kPortalPath, &backend, QDBusConnection::SubPath) ||
        !bus.registerVirtualObject(kControlPath, &backend) || !bus.registerService(kName)) {
        qWarning("test portal: cannot take %s", qPrintable(kName));
        return 1;
    }
    return app.exec();
}
