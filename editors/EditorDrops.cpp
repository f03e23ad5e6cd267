#include "editors/EditorDrops.h"

#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

std::optional<QStringList> DroppedFiles(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return std::nullopt;
    QStringList files;
    for (const QUrl& url : data->urls()) {
        // Anything that is not a place in the file system makes the whole drop no file list.
        if (!url.isLocalFile())
            return std::nullopt;
        const QString path = url.toLocalFile();
        if (path.isEmpty() || !QFileInfo(path).isAbsolute())
            return std::nullopt;
        files << QFileInfo(path).absoluteFilePath();
    }
    if (files.isEmpty())
        return std::nullopt;
    return files;
}

QString NotAFileDropMessage() {
    return QStringLiteral("ファイルでないものがドラッグ＆ドロップされました。\r\n"
                          "デスクトップ上のマイコンピュータ、ゴミ箱、\r\n"
                          "マイドキュメント、IE等はできないのでご注意ください。");
}

void ShowNotAFileDropError(QWidget* parent) {
    platform::showMessageBox(NotAFileDropMessage(), platform::MessageButtons::Ok,
                             platform::MessageIcon::Critical, QStringLiteral("ERROR"), parent);
}

std::optional<QString> SingleDroppedFile(const QMimeData* data, QWidget* parent) {
    const std::optional<QStringList> files = DroppedFiles(data);
    if (!files) {
        ShowNotAFileDropError(parent);
        return std::nullopt;
    }
    if (files->size() != 1) {
        platform::showMessageBox(kOneFileOnlyMessage, platform::MessageButtons::Ok,
                                 platform::MessageIcon::None, platform::kDefaultMessageTitle,
                                 parent);
        return std::nullopt;
    }
    return files->first();
}

ItemPathParts SplitItemPath(const QString& path) {
    QString q = path;
    if (q.endsWith(u'/'))
        q.chop(1);
    const qsizetype slash = q.lastIndexOf(u'/');
    if (slash < 0)
        return {q, q + u'/'};
    QString name = q.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return {name, slash == 0 ? QStringLiteral("/") : q.left(slash)};
}
