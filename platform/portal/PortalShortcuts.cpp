/*
 * Converts shortcut lists to and from their D-Bus form, with stream operators that Qt calls once
 * the types are registered.
 */
#include "platform/portal/PortalShortcuts.h"

#include <QDBusMetaType>

namespace platform {

void RegisterPortalShortcutTypes() {
    // The static initializer does the work on the first call; repeated calls cost nothing.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcutList>();
        return true;
    }();
    (void)registered;
}

PortalShortcutList ShortcutsOf(const QVariantMap& results) {
    RegisterPortalShortcutTypes();
    const QVariant value = results.value(QStringLiteral("shortcuts"));
    // A list straight from the bus is still marshalled and has to be streamed out; one already
    // held as a PortalShortcutList is taken as it is.
    if (value.canConvert<QDBusArgument>()) {
        PortalShortcutList list;
        value.value<QDBusArgument>() >> list;
        return list;
    }
    return value.value<PortalShortcutList>();
}

} // namespace platform

// The field order is the wire format, and must stay the same as in the reading operator.
QDBusArgument& operator<<(QDBusArgument& argument, const platform::PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, platform::PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}
