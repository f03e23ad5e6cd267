// The stored hot key in the trigger syntax the desktop's shortcuts portal takes.
#include "platform/core/KeyModifiers.h"
#include "platform/x11/PortalTrigger.h"

#include <QtTest>

using platform::KeyModifiers;

class TestPortalTrigger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trigger_data();
    void trigger();
};

void TestPortalTrigger::trigger_data() {
    // The modifiers are numbers here and go through fromEventForm in the test. Adding the enum
    // values works like combining them, as each is a separate bit.
    QTest::addColumn<int>("modifiers"); // event form
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("Alt+Space") << int(KeyModifiers::Alt) << 32 << QStringLiteral("ALT+space");
    // Ctrl is written before Shift, and the function key keeps its capital.
    QTest::newRow("Ctrl+Shift+F1") << int(KeyModifiers::Ctrl) + int(KeyModifiers::Shift) << 112
                                   << QStringLiteral("CTRL+SHIFT+F1");
    // The code is that of the capital letter, but the trigger carries the small one.
    QTest::newRow("a letter") << int(KeyModifiers::Ctrl) + int(KeyModifiers::Alt) << int('K')
                              << QStringLiteral("CTRL+ALT+k");
    // Without a key the whole trigger is empty, not "ALT+" alone.
    QTest::newRow("no such key") << int(KeyModifiers::Alt) << 7 << QString();
}

void TestPortalTrigger::trigger() {
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(QString, trigger);
    QCOMPARE(platform::PortalTrigger(KeyModifiers::fromEventForm(modifiers), code), trigger);
}

QTEST_APPLESS_MAIN(TestPortalTrigger)
#include "tst_portaltrigger.moc"
