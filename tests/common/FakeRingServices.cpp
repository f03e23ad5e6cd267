#include "FakeRingServices.h"

#include "ring/RingWindow.h"

namespace {

// A hot key that holds nothing; its end is recorded as "release".
class RecordedHotKey : public platform::GlobalHotKey {
public:
    RecordedHotKey(QStringList& calls, bool granted)
        : GlobalHotKey(granted ? platform::HotKeyRefusal::None
                               : platform::HotKeyRefusal::HeldByAnotherClient),
          m_calls(calls) {}
    ~RecordedHotKey() override { m_calls << "release"; }

private:
    QStringList& m_calls;
};

} // namespace

RingServices FakeRingServices::services() {
    RingServices f;
    f.openGroupEditor = [this](GroupList& groups, qint16& current) {
        calls << QStringLiteral("editor %1 %2 %3")
                     .arg(groups.size())
                     .arg(groups.value(0) ? groups.value(0)->Caption() : QString())
                     .arg(current);
        return groupEditor ? groupEditor(groups, current) : false;
    };
    // The machine's own applications stay out of the tests.
    f.firstRunGroups = [this] { return firstRunGroups ? firstRunGroups() : GroupList(); };
    f.openItemEditor = [this](GroupList&, qint16 current, int index) {
        calls << QStringLiteral("item editor %1 %2").arg(current).arg(index);
        return false;
    };
    f.openOptions = [this](RingWindow& ring) {
        calls << "options";
        if (optionsOk) {
            Settings changed = ring.settings();
            optionsOk(changed);
            ring.applySettings(changed);
        }
        return true;
    };
    f.openKeyboardOptions = [this](RingWindow&) {
        calls << "keyboard options";
        return false;
    };
    f.openAbout = [this](RingWindow&) { calls << "about"; };
    f.chooseFolder = [this](const QString& prompt) {
        calls << "choose " + prompt;
        return QString();
    };
    f.setHotKey = [this](QWidget*, const QString& name, qint32 shift, qint32 code) {
        calls << QStringLiteral("set %1 %2 %3").arg(name).arg(shift).arg(code);
        return std::make_unique<RecordedHotKey>(calls, hotKeyAnswer != 0);
    };
    f.subclassWindow = [this](RingWindow&) { calls << "subclass"; };
    f.unsubclassWindow = [this](RingWindow&) { calls << "unsubclass"; };
    f.createTrayIcon = [this](RingWindow&) { calls << "tray"; };
    f.releaseTrayIcon = [this](RingWindow&) { calls << "tray off"; };
    return f;
}
