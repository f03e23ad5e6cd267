#include "FakeRingServices.h"

#include "app/ProgramRingServices.h"
#include "platform/x11/ButtonGrab.h"
#include "platform/x11/GlobalHotKey.h"
#include "ring/RingWindow.h"

namespace {

// A hot key that holds nothing; its end is recorded as "release".
class RecordedHotKey : public platform::GlobalHotKey {
public:
    // A refused key is an object too, carrying the refusal in its base class, so its end is logged
    // as "release" just like a granted one's.
    RecordedHotKey(QStringList& calls, bool granted)
        : GlobalHotKey(granted ? platform::HotKeyRefusal::None
                               : platform::HotKeyRefusal::HeldByAnotherClient),
          m_calls(calls) {}
    ~RecordedHotKey() override { m_calls << "release"; }

private:
    QStringList& m_calls;
};

// A mouse trigger that holds nothing; its end is recorded as "release mouse".
class RecordedButtonGrab : public platform::ButtonGrab {
public:
    RecordedButtonGrab(QStringList& calls, bool granted)
        : ButtonGrab(granted ? platform::ButtonGrabRefusal::None
                             : platform::ButtonGrabRefusal::HeldByAnotherClient),
          m_calls(calls) {}
    ~RecordedButtonGrab() override { m_calls << "release mouse"; }

private:
    QStringList& m_calls;
};

} // namespace

bool FakeRingServices::openGroupEditor(GroupList& groups, qint16& currentGroup) {
    // Logged before the editor can change anything: two groups, the first named Games, with group
    // 1 current give "editor 2 Games 1". An empty list gives a null first group, hence the check
    // before Caption().
    calls << QStringLiteral("editor %1 %2 %3")
                 .arg(groups.size())
                 .arg(groups.value(0) ? groups.value(0)->Caption() : QString())
                 .arg(currentGroup);
    if (groupEditor)
        return groupEditor(groups, currentGroup);
    return m_program && m_program->openGroupEditor(groups, currentGroup);
}

GroupList FakeRingServices::firstRunGroups() {
    if (firstRun)
        return firstRun();
    return m_program ? m_program->firstRunGroups() : GroupList();
}

bool FakeRingServices::openItemEditor(GroupList& groups, qint16 currentGroup, int index) {
    calls << QStringLiteral("item editor %1 %2").arg(currentGroup).arg(index);
    return m_program && m_program->openItemEditor(groups, currentGroup, index);
}

bool FakeRingServices::openOptions(RingWindow& window) {
    calls << "options";
    if (options)
        return options(window);
    // Plays a dialog closed with OK: the script edits a copy, and the window sees the changes only
    // through applySettings. The options script, if set, comes first and takes over the whole
    // call.
    if (optionsOk) {
        Settings changed = window.settings();
        optionsOk(changed);
        window.applySettings(changed);
        return true;
    }
    // Unlike the editors, which report false without a program, an unscripted options dialog
    // counts as accepted here, with nothing changed.
    return !m_program || m_program->openOptions(window);
}

bool FakeRingServices::openKeyboardOptions(RingWindow& window) {
    calls << "keyboard options";
    return m_program && m_program->openKeyboardOptions(window);
}

void FakeRingServices::openAbout(RingWindow& window) {
    calls << "about";
    if (m_program)
        m_program->openAbout(window);
}

QString FakeRingServices::chooseFolder(const QString& prompt) {
    calls << "choose " + prompt;
    return m_program ? m_program->chooseFolder(prompt) : QString();
}

QString FakeRingServices::hotKeyName(qint32 shift, qint32 code) {
    return ProgramRingServices().hotKeyName(shift, code);
}

// The most specific script wins: grants decides per key, even with a program present; then
// hotKeyGranted decides for all keys; only with both unset does the program set a real key. With
// nothing scripted and no program the key is granted.
std::unique_ptr<platform::GlobalHotKey>
FakeRingServices::setHotKey(QWidget* window, const QString& name, qint32 shift, qint32 code) {
    calls << QStringLiteral("set %1 %2 %3").arg(name).arg(shift).arg(code);
    if (grants)
        return std::make_unique<RecordedHotKey>(calls, grants(shift, code));
    if (m_program && !hotKeyGranted)
        return m_program->setHotKey(window, name, shift, code);
    return std::make_unique<RecordedHotKey>(calls, hotKeyGranted.value_or(true));
}

std::unique_ptr<platform::ButtonGrab>
FakeRingServices::grabMouseTrigger(qint32 button, qint32 modifiers, std::function<void()> pressed) {
    calls << QStringLiteral("grab mouse %1 %2").arg(button).arg(modifiers);
    if (m_program && !mouseTriggerGranted)
        return m_program->grabMouseTrigger(button, modifiers, std::move(pressed));
    // Kept even when the grab is refused, so a test can call it to play a press. A grab passed on
    // to the program leaves the earlier callback in place.
    mouseTriggerPressed = std::move(pressed);
    return std::make_unique<RecordedButtonGrab>(calls, mouseTriggerGranted.value_or(true));
}

void FakeRingServices::watchWindow(RingWindow& window) {
    calls << "watch";
    if (m_program)
        m_program->watchWindow(window);
}

void FakeRingServices::unwatchWindow(RingWindow& window) {
    calls << "unwatch";
    if (m_program)
        m_program->unwatchWindow(window);
}

StatusIcon* FakeRingServices::createTrayIcon(RingWindow& window) {
    calls << "tray";
    // The ProgramRingServices is a temporary, gone when the call returns, while the icon lives on
    // until releaseTrayIcon. That method chooses by trayIcon and m_program too, so trayIcon must
    // not change in between.
    if (trayIcon && !m_program)
        return ProgramRingServices().createTrayIcon(window);
    return m_program ? m_program->createTrayIcon(window) : nullptr;
}

void FakeRingServices::releaseTrayIcon(StatusIcon* icon) {
    calls << "tray off";
    if (m_program)
        m_program->releaseTrayIcon(icon);
    else if (trayIcon)
        ProgramRingServices().releaseTrayIcon(icon);
}

void FakeRingServices::playSound(const QString& file) {
    sounds << file;
    if (m_program)
        m_program->playSound(file);
}

platform::WindowSystem& FakeRingServices::windowSystem() {
    return m_program ? m_program->windowSystem() : windows;
}
