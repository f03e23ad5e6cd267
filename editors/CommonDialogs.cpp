#include "editors/CommonDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace editors {
namespace {

FolderChooserHandler& folderHandler() {
    static FolderChooserHandler h;
    return h;
}

} // namespace

void SetFolderChooserHandler(FolderChooserHandler handler) {
    folderHandler() = std::move(handler);
}

QString BrowseForFolder(const QString& prompt, QWidget* owner) {
    const QString title = prompt.isEmpty() ? QStringLiteral("フォルダを選択してください") : prompt;
    QString chosen;
    if (folderHandler()) {
        chosen = folderHandler()(title);
    } else {
        QFileDialog dialog(owner, title);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        chosen = dialog.selectedFiles().first();
    }
    // Only a folder of the file system counts; anything else is a cancel.
    const QFileInfo info(chosen);
    if (chosen.isEmpty() || !info.isAbsolute() || !info.isDir())
        return QString();
    return info.absoluteFilePath();
}

} // namespace editors
