#pragma once

#include "FakeWindowSystem.h"
#include "ring/RingServices.h"
#include "settings/Settings.h"

#include <QStringList>
#include <functional>
#include <optional>

// The ring window's services under test. Every call is recorded in calls, in order (sounds in
// sounds), and answered as the test scripts it. What the test leaves unscripted goes on to
// program when one is given (the real editors, hot key, window watch, tray, sounds and window
// system), and otherwise opens, grabs and plays nothing: a granted hot key that holds nothing,
// no tray icon, the window system in windows.
class FakeRingServices : public RingServices {
public:
    explicit FakeRingServices(RingServices* program = nullptr) : m_program(program) {}

    QStringList calls;
    QStringList sounds;
    FakeWindowSystem windows;
    // What setHotKey answers: a stand-in that is granted or refused and holds nothing.
    std::optional<bool> hotKeyGranted;
    // Per key (shift in hot-key form), before hotKeyGranted: whether setHotKey grants it.
    std::function<bool(qint32 shift, qint32 code)> grants;
    // A tray icon of the program's own even without program, for its tip.
    bool trayIcon = false;
    // The same for grabMouseTrigger; mouseTriggerPressed is the latest grab's press.
    std::optional<bool> mouseTriggerGranted;
    std::function<void()> mouseTriggerPressed;
    std::function<bool(GroupList&, qint16&)> groupEditor; // the group editor's work
    std::function<void(Settings&)> optionsOk;             // what the options dialog changes
    std::function<bool(RingWindow&)> options;             // in the options dialog's place
    // The first run's groups; unscripted and without program none, so the machine's own
    // applications stay out of the tests.
    std::function<GroupList()> firstRun;

    bool openGroupEditor(GroupList& groups, qint16& currentGroup) override;
    GroupList firstRunGroups() override;
    bool openItemEditor(GroupList& groups, qint16 currentGroup, int index) override;
    bool openOptions(RingWindow& window) override;
    bool openKeyboardOptions(RingWindow& window) override;
    void openAbout(RingWindow& window) override;
    QString chooseFolder(const QString& prompt) override;
    // Not recorded: the program's key names, which the refused-key message shows.
    QString hotKeyName(qint32 shift, qint32 code) override;
    std::unique_ptr<platform::GlobalHotKey> setHotKey(QWidget* window, const QString& name,
                                                      qint32 shift, qint32 code) override;
    std::unique_ptr<platform::ButtonGrab> grabMouseTrigger(qint32 button, qint32 modifiers,
                                                           std::function<void()> pressed) override;
    void watchWindow(RingWindow& window) override;
    void unwatchWindow(RingWindow& window) override;
    StatusIcon* createTrayIcon(RingWindow& window) override;
    void releaseTrayIcon(StatusIcon* icon) override;
    void playSound(const QString& file) override;
    // Not recorded here: windows records its own calls.
    platform::WindowSystem& windowSystem() override;

private:
    RingServices* m_program;
};
