/*
 * Recognises a Wayland session, steers Qt to X there and gives the ring a shortcut that the
 * desktop itself delivers. Detected and PreferXcb work on environment variables alone and come
 * before the application object; BindDesktopShortcut needs that object and a ring window. From
 * then on the portal's signals lead: an activation summons the ring, and settling in any state but
 * Bound brings up the notice, which a marker file keeps from appearing at every start.
 */
#include "app/WaylandSession.h"

#include "platform/core/SingleInstance.h"
#include "platform/portal/GlobalShortcutsPortal.h"
#include "platform/ui/MessageBox.h"
#include "platform/x11/PortalTrigger.h"
#include "ring/RingHotKey.h"
#include "ring/RingWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QStandardPaths>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WaylandSession {

bool Detected() {
    // Either sign is enough: with XDG_SESSION_TYPE=x11 and WAYLAND_DISPLAY=wayland-0 the answer is
    // still true.
    return qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0 ||
           !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

void PreferXcb() {
    // A variable set to an empty string counts as no choice and is overwritten.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QString NoticeMarkerPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path would make the marker depend on the working directory, so it is treated like
    // a missing one.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kurolo/wayland-notice-shown");
}

QString NoticeText(const QString& currentDesktop, const QString& command) {
    // The variable may hold several names: "ubuntu:GNOME" becomes "ubuntu" and "gnome" and takes
    // the first branch. When more than one name is known, the earlier branch wins, whatever their
    // order in the variable.
    const QStringList desktops = currentDesktop.toLower().split(u':', Qt::SkipEmptyParts);
    QString how;
    if (desktops.contains(QLatin1String("gnome")))
        how = QStringLiteral(
            "「設定」→「キーボード」→「キーボードショートカットの表示とカスタマイズ」"
            "→「カスタムショートカット」で、コマンド「%1」のショートカットを追加して"
            "ください。");
    else if (desktops.contains(QLatin1String("kde")))
        how = QStringLiteral("「システム設定」→「ショートカット」→「新規追加」→「コマンドまたは"
                             "スクリプト」で、コマンド「%1」を追加してキーを割り当ててください。");
    else if (desktops.contains(QLatin1String("sway")))
        how = QStringLiteral("swayの設定ファイル（~/.config/sway/config）に「bindsym Mod1+space "
                             "exec %1」のような行を加え、「swaymsg reload」を実行してください。");
    else
        how = QStringLiteral("デスクトップのキーボード設定で、コマンド「%1」をショートカットに登録"
                             "してください。");
    return QStringLiteral("Waylandのデスクトップでは、ホットキーはX11のウインドウにフォーカスがある"
                          "ときだけ働きます。いつでもリングを表示するには、") +
           how.arg(command) + QStringLiteral("\r\n\r\nコマンドをクリップボードにコピーしますか？");
}

QString ShowCommand() {
    const QString beside = platform::ExecutableFolder() + QStringLiteral("/kurolo");
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("kurolo"));
    // Canonical paths resolve symbolic links, so a link on PATH that leads to this program's own
    // file counts as the same command and the short name will do.
    const bool found = !onPath.isEmpty() && QFileInfo(onPath).canonicalFilePath() ==
                                                QFileInfo(beside).canonicalFilePath();
    return (found || !QFileInfo::exists(beside) ? QStringLiteral("kurolo") : beside) +
           QStringLiteral(" --show");
}

void ShowNoticeOnce() {
    const QString marker = NoticeMarkerPath();
    if (QFileInfo::exists(marker))
        return;
    const QString command = ShowCommand();
    const platform::MessageAnswer answer = platform::showMessageBox(
        NoticeText(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), command),
        platform::MessageButtons::YesNo, platform::MessageIcon::Information);
    if (answer == platform::MessageAnswer::Yes)
        QGuiApplication::clipboard()->setText(command);
    // The marker is made after the box closes, whichever answer was given. Its existence is the
    // whole record and the file stays empty; if it cannot be made, the notice comes again at a
    // later start.
    QDir().mkpath(QFileInfo(marker).absolutePath());
    QFile file(marker);
    (void)file.open(QIODevice::WriteOnly);
}

platform::GlobalShortcutsPortal* BindDesktopShortcut(RingWindow& window) {
    const KeySettings& keys = window.settings().keys;
    // A key code of 0 gives the portal an empty trigger, so no key is suggested to the desktop.
    auto* portal = new platform::GlobalShortcutsPortal(
        QStringLiteral("show"), QStringLiteral("Kurolo を表示"),
        keys.HotKeyCode ? platform::PortalTrigger(keys.HotKeyShift, keys.HotKeyCode) : QString(),
        QDBusConnection::sessionBus(), &window);
    // The pointer turns null once the window is destroyed; Unloaded covers the time in which an
    // unloaded window still exists.
    QPointer<RingWindow> ring = &window;
    QObject::connect(portal, &platform::GlobalShortcutsPortal::activated, &window, [ring] {
        if (ring && !ring->Unloaded())
            RingHotKey::Summon(*ring, RingHotKey::Summons::KeyPress);
    });
    QObject::connect(portal, &platform::GlobalShortcutsPortal::settled, &window, [portal, ring] {
        if (ring && !ring->Unloaded() &&
            portal->state() != platform::GlobalShortcutsPortal::State::Bound)
            ShowNoticeOnce();
    });
    window.SetDesktopShortcut(portal);
    // Comes last, so that a signal sent during the call already finds both connections made and
    // the window holding the portal.
    portal->Start();
    return portal;
}

} // namespace WaylandSession
