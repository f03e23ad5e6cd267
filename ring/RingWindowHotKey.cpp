// The ring window's hot key: taken at the load and again after the options dialog, and what the
// user is told and offered when the desktop does not give it.
#include "platform/portal/GlobalShortcutsPortal.h"
#include "platform/ui/MessageBox.h"
#include "platform/x11/DeskHook.h"
#include "platform/x11/GlobalHotKey.h"
#include "ring/RefusedHotKey.h"
#include "ring/RingServices.h"
#include "ring/RingWindow.h"
#include "ring/StatusIcon.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

#include <QTimer>

using namespace platform;

namespace {

bool Same(const RefusedHotKey::Key& key, const KeySettings& keys) {
    return key.code == keys.HotKeyCode && key.shift == keys.HotKeyShift;
}

} // namespace

void RingWindow::SetDesktopShortcut(GlobalShortcutsPortal* shortcut) {
    m_desktopShortcut = shortcut;
    if (!shortcut)
        return;
    // An X grab beside it would summon the ring twice for one press in X windows.
    connect(shortcut, &GlobalShortcutsPortal::settled, this, [this] {
        if (DesktopHoldsHotKey()) {
            m_hotKey.reset();
            UpdateTrayTip();
        }
    });
}

GlobalShortcutsPortal* RingWindow::DesktopShortcut() const {
    return m_desktopShortcut;
}

bool RingWindow::DesktopHoldsHotKey() const {
    return m_desktopShortcut && m_desktopShortcut->state() == GlobalShortcutsPortal::State::Bound;
}

void RingWindow::RegisterHotKey() {
    // The old key is let go before the new one is grabbed: the same key would be refused.
    m_hotKey.reset();
    if (DesktopHoldsHotKey())
        return;
    // No key code means no hot key: nothing to register and nothing to report.
    if (m_settings.keys.HotKeyCode != 0)
        m_hotKey = m_services.setHotKey(this, QString::fromLatin1(kHotKeyAtomName),
                                        m_settings.keys.HotKeyShift.toHotKeyForm(),
                                        m_settings.keys.HotKeyCode);
}

bool RingWindow::HotKeyRefused() const {
    return m_hotKey && !m_hotKey->granted();
}

bool RingWindow::HotKeyInvalid() const {
    return !RefusedHotKey::IsValidCode(m_settings.keys.HotKeyCode) ||
           (m_hotKey && m_hotKey->refusal() == platform::HotKeyRefusal::NoKeycode);
}

QString RingWindow::HotKeyName(platform::KeyModifiers shift, qint32 code) {
    return m_services.hotKeyName(shift.toHotKeyForm(), code);
}

QString RingWindow::RefusalReason() {
    const KeySettings& keys = m_settings.keys;
    return RefusedHotKey::Reason(HotKeyName(keys.HotKeyShift, keys.HotKeyCode), keys.HotKeyCode,
                                 HotKeyInvalid());
}

void RingWindow::UpdateTrayTip() {
    if (!m_tray)
        return;
    const KeySettings& keys = m_settings.keys;
    m_tray->setToolTipText(
        HotKeyRefused() ? RefusedHotKey::TrayTip(HotKeyName(keys.HotKeyShift, keys.HotKeyCode),
                                                 keys.HotKeyCode, HotKeyInvalid())
                        : QStringLiteral("Kurolo"));
}

void RingWindow::RememberRefusal(const QString& record) {
    m_settings.keys.HotKeyRefused = record;
    WriteIniString(SettingsPath(), kSettingsSection, QStringLiteral("HotKeyRefused"), record);
}

void RingWindow::OpenKeyboardPageLater() {
    // Once start-up (or the options command) is done with the window.
    QTimer::singleShot(0, this, [this] {
        if (!m_unloaded)
            KeyboardOptionCommand();
    });
}

void RingWindow::RegisterHotKeyAtStart() {
    RegisterHotKey();
    UpdateTrayTip();
    if (!HotKeyRefused())
        return;
    // The program goes on without a hot key: the tray, the desktop double-click and
    // "kurolo --show" still summon the ring.
    KeySettings& keys = m_settings.keys;
    const QString record = RefusedHotKey::Record(keys.HotKeyShift, keys.HotKeyCode);
    m_reportedRefusal = record;
    // Answered at an earlier start: the tray's tip says why there is no hot key.
    if (keys.HotKeyRefused == record)
        return;
    const QString reason = RefusalReason();
    for (const RefusedHotKey::Key& key : RefusedHotKey::FallbackKeys()) {
        if (Same(key, keys))
            continue;
        // Held while the user decides, so nobody else takes it meanwhile.
        std::unique_ptr<GlobalHotKey> free = m_services.setHotKey(
            this, QString::fromLatin1(kHotKeyAtomName), key.shift.toHotKeyForm(), key.code);
        if (!free->granted())
            continue;
        const MessageAnswer answer =
            showMessageBox(RefusedHotKey::OfferText(reason, HotKeyName(key.shift, key.code)),
                           MessageButtons::YesNo, MessageIcon::Question);
        if (m_unloaded)
            return;
        if (answer == MessageAnswer::Yes) {
            m_hotKey = std::move(free);
            keys.HotKeyCode = key.code;
            keys.HotKeyShift = key.shift;
            IniWriteBatch ini(SettingsPath(), kSettingsSection);
            ini.write(QStringLiteral("HotKeyCode"), QString::number(key.code));
            ini.write(QStringLiteral("HotKeyShift"), QString::number(key.shift.toHotKeyForm()));
            (void)ini.commit();
            m_reportedRefusal.clear();
        } else {
            RememberRefusal(record);
        }
        UpdateTrayTip();
        return;
    }
    // No usual key is free either: the keyboard page of the options.
    const MessageAnswer answer = showMessageBox(RefusedHotKey::KeyboardPageText(reason),
                                                MessageButtons::YesNo, MessageIcon::Warning);
    if (m_unloaded)
        return;
    RememberRefusal(record);
    if (answer == MessageAnswer::Yes)
        OpenKeyboardPageLater();
}

void RingWindow::RegisterHotKeyAfterOptions() {
    RegisterHotKey();
    UpdateTrayTip();
    if (!HotKeyRefused()) {
        m_reportedRefusal.clear();
        return;
    }
    // Said once per key: closing the dialog again on the same refused key says nothing.
    const KeySettings& keys = m_settings.keys;
    const QString record = RefusedHotKey::Record(keys.HotKeyShift, keys.HotKeyCode);
    if (record == m_reportedRefusal)
        return;
    m_reportedRefusal = record;
    const MessageAnswer answer = showMessageBox(RefusedHotKey::AfterOptionsText(RefusalReason()),
                                                MessageButtons::YesNo, MessageIcon::Warning);
    if (m_unloaded)
        return;
    RememberRefusal(record);
    if (answer == MessageAnswer::Yes)
        OpenKeyboardPageLater();
}
