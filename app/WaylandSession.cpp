#include "app/WaylandSession.h"

#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace WaylandSession {

bool Detected() {
    return qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0 ||
           !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

void PreferXcb() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QString NoticeMarkerPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kurolo/wayland-notice-shown");
}

void ShowNoticeOnce() {
    const QString marker = NoticeMarkerPath();
    if (QFileInfo::exists(marker))
        return;
    platform::showMessageBox(
        QStringLiteral("Waylandのデスクトップでは、ホットキーはX11のウインドウにフォーカスがある"
                       "ときだけ働きます。") +
            QStringLiteral("\r\n") +
            QStringLiteral("デスクトップのキーボード設定で「kurolo --show」をショートカットに登録"
                           "すると、いつでもリングを表示できます。"),
        platform::MessageButtons::Ok, platform::MessageIcon::Information);
    QDir().mkpath(QFileInfo(marker).absolutePath());
    QFile file(marker);
    (void)file.open(QIODevice::WriteOnly);
}

} // namespace WaylandSession
