/*
 * Starts programs, folders, the manual and the home page through platform::ShellOpen and tells the
 * user when a start fails. The public functions differ only in the file, parameters, folder and
 * show command they pass on to openOrReport. That helper turns a failing result into a message
 * box, with a text from the fixed table or else from the shell layer's last message. The box is
 * already closed when a caller gets the result, so callers need not report the failure again.
 */
#include "launch/Launcher.h"

#include "platform/core/ProgramFolder.h"
#include "platform/shell/ShellOpen.h"
#include "platform/ui/MessageBox.h"

namespace launch {

QString ShellErrorText(int code) {
    switch (code) {
    case 2:
        return QStringLiteral("指定されたファイルが見つかりません");
    case 3:
        return QStringLiteral("指定されたパスが見つかりません");
    case 5:
        return QStringLiteral("ファイルへのアクセスが拒否されました");
    case 8:
        return QStringLiteral("処理に十分なメモリがありません");
    case 11:
        return QStringLiteral("EXEファイルが不正です");
    case 26:
        return QStringLiteral("共有違反です");
    case 27:
        return QStringLiteral("ファイル名の関連付けが不十分です");
    case 28:
        return QStringLiteral("DDE変換要求時間切れです");
    case 29:
        return QStringLiteral("DDE変換に失敗しました");
    case 30:
        return QStringLiteral("他のDDE変換が処理されているため処理できません");
    case 31:
        return QStringLiteral("ファイル名の拡張子として関連付けられたアプリケーションがありません");
    case 32:
        return QStringLiteral("DLLが見つかりません");
    // Codes without a fixed text, such as 0, also count as failures; the empty string makes
    // ShellFailureText fall back to the system's message.
    default:
        return QString();
    }
}

QString ShellFailureText(int code) {
    const QString text = ShellErrorText(code);
    if (!text.isEmpty())
        return text;
    // The code is not passed along: this is whatever the shell layer recorded last, so ask before
    // starting anything else.
    const QString system = platform::LastShellFailureText();
    return QStringLiteral("起動できませんでした。") +
           (system.isEmpty() ? QString() : QStringLiteral("\r\n") + system);
}

void ShowShellError(int code) {
    platform::showMessageBox(ShellFailureText(code), platform::MessageButtons::Ok,
                             platform::MessageIcon::Critical, QStringLiteral("ERROR"));
}

namespace {
int openOrReport(const QString& file, const QString& parameter, const QString& dirPath,
                 platform::ShowCommand show) {
    const int result = platform::ShellOpen(file, parameter, dirPath, show);
    // The limit is inclusive: 32 still has a text in the table and shows the box, 33 is the first
    // result that passes silently.
    if (result <= 32)
        ShowShellError(result);
    return result;
}
} // namespace

int FileOpen(const QString& path, const QString& parameter, const QString& dirPath,
             platform::ShowCommand show) {
    return openOrReport(path, parameter, dirPath, show);
}

int FolderOpen(const QString& dirPath) {
    return openOrReport(dirPath, QString(), dirPath, platform::ShowCommand::Normal);
}

void OpenManual() {
    openOrReport(platform::ProgramFile(QStringLiteral("doc/index.html")), QString(),
                 platform::ProgramFolder(), platform::ShowCommand::Normal);
}

void OpenManualInDocFolder() {
    openOrReport(platform::ProgramFile(QStringLiteral("doc/index.html")), QString(),
                 platform::ProgramFile(QStringLiteral("doc")), platform::ShowCommand::Normal);
}

void OpenSupport() {
    // A build without a home page of its own points at what ships with the program.
    if (QStringLiteral(KUROLO_HOMEPAGE_URL).isEmpty()) {
        OpenManual();
        return;
    }
    openOrReport(QStringLiteral(KUROLO_HOMEPAGE_URL), QString(), QString(),
                 platform::ShowCommand::Normal);
}

} // namespace launch
