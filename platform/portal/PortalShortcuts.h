#pragma once

#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariantMap>

// The shortcuts of the global-shortcuts portal on the bus: a(sa{sv}), each an identifier with
// its properties (description, preferred_trigger; trigger_description in answers).
namespace platform {

struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

// Registers the D-Bus type; before the first call that carries one.
void RegisterPortalShortcutTypes();

// The list in a portal answer's results under "shortcuts"; empty when there is none.
PortalShortcutList ShortcutsOf(const QVariantMap& results);

} // namespace platform

QDBusArgument& operator<<(QDBusArgument& argument, const platform::PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, platform::PortalShortcut& shortcut);

Q_DECLARE_METATYPE(platform::PortalShortcut)
Q_DECLARE_METATYPE(platform::PortalShortcutList)
