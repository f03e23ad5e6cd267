/*
 * Writes the registered items as .lnk files, one subfolder per group, inside a new time-stamped
 * folder that the user places. The live groups are first flattened into plain ExportGroup lists,
 * and the export works from those alone. It asks for consent and a folder, then creates folders
 * and links in order and stops at the first failure, leaving what is already written. The result
 * is the new folder's path, or an empty string after a cancel or a failure.
 */
#include "launch/ShortcutExport.h"

#include "launch/ShellLinkWriter.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace launch {
namespace {

// The arrow-and-hourglass pointer while the export runs; back to normal on every way out.
class BusyPointer {
public:
    BusyPointer() {
        // Override cursors need a GUI application. Without one m_set stays false, and restore()
        // has nothing to undo.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            m_set = true;
        }
    }
    ~BusyPointer() { restore(); }
    // May be called repeatedly: Qt keeps override cursors on a stack, and clearing m_set stops the
    // destructor from popping a cursor that someone else has set.
    void restore() {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
        m_set = false;
    }

private:
    bool m_set = false;
};

// Creates a new folder; like the file-system object's CreateFolder it fails when the folder is
// already there. On failure returns the reason.
QString createFolder(const QString& path) {
    // mkdir would stop reading at the NUL and create a folder with a shortened name.
    if (path.contains(QChar(0)))
        return QString::fromLocal8Bit(std::strerror(EINVAL));
    // Makes one level only, so the parent must exist; the process's umask narrows the mode.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

void report(const QString& what, const QString& path, const QString& reason, BusyPointer& busy) {
    // Back to the normal pointer before the box waits for an answer.
    busy.restore();
    platform::showMessageBox(what + u'\n' + path + u'\n' + reason, platform::MessageButtons::Ok,
                             platform::MessageIcon::Warning);
}

} // namespace

// Swaps the characters Windows forbids in file names for full-width look-alikes, and a double
// quote for two apostrophes. The slash matters here as well: a caption "a/b" would otherwise name
// a file b in a folder a.
QString CleanFileName(const QString& text) {
    QString s = text;
    s.replace(u'\\', QStringLiteral("￥"));
    s.replace(u'/', QStringLiteral("／"));
    s.replace(u':', QStringLiteral("："));
    s.replace(u'*', QStringLiteral("＊"));
    s.replace(u'?', QStringLiteral("？"));
    s.replace(u'"', QStringLiteral("''"));
    s.replace(u'<', QStringLiteral("＜"));
    s.replace(u'>', QStringLiteral("＞"));
    s.replace(u'|', QStringLiteral("｜"));
    return s;
}

// Adds only the missing quotes, so a path that already has them is not quoted twice: /opt/my app
// becomes "/opt/my app". ShellLinkWriter::SetPath takes the pair off again.
QString QuotePath(const QString& text) {
    if (!text.contains(u' '))
        return text;
    QString s = text;
    if (!s.startsWith(u'"'))
        s.prepend(u'"');
    if (!s.endsWith(u'"'))
        s.append(u'"');
    return s;
}

QList<ExportGroup> SnapshotGroups(const GroupList& groups) {
    QList<ExportGroup> out;
    for (const GroupPtr& g : groups) {
        if (!g)
            continue;
        ExportGroup group{g->Caption(), {}};
        for (int i = 0; i < g->ItemNum(); ++i) {
            const ShortcutItemPtr item = g->Item(i);
            // Skips an item only when caption and path are both empty; one with just a path is
            // exported.
            if (!item || (item->Caption().isEmpty() && item->Path().isEmpty()))
                continue;
            group.items.append({item->Caption(), item->Path(), item->DirPath(), item->Parameter(),
                                item->Comment(), item->IconPath(), item->IconIndex(),
                                item->ShowCmd()});
        }
        // A group left without items is kept and becomes an empty folder.
        out.append(group);
    }
    return out;
}

QString ExportShortcuts(const GroupList& groups, const FolderChooser& chooseFolder,
                        const std::function<QDateTime()>& clock) {
    return ExportShortcuts(SnapshotGroups(groups), chooseFolder, clock);
}

QString ExportShortcuts(const QList<ExportGroup>& groups, const FolderChooser& chooseFolder,
                        const std::function<QDateTime()>& clock) {
    using namespace platform;
    if (showMessageBox(
            QStringLiteral("現在登録されているアイテムをショートカットファイル\n(LNKファイル)に変"
                           "換して書き出します。\nよろしいですか？"),
            MessageButtons::OkCancel, MessageIcon::Information) != MessageAnswer::Ok)
        return QString();
    // Without a chooser the export ends here just as if the user had cancelled.
    const QString chosen = chooseFolder
                               ? chooseFolder(QStringLiteral(
                                     "ショートカットを書き出す先のフォルダを選択してください。"))
                               : QString();
    if (chosen.isEmpty())
        return QString();

    BusyPointer busy;
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    // The name holds the time to the second. A second export to the same place within that second
    // fails in createFolder and does not mix its files with the first.
    const QString exportFolder = QDir(chosen).filePath(
        QStringLiteral("KRL") + now.toString(QStringLiteral("yyyyMMddHHmmss")));
    QString reason = createFolder(exportFolder);
    if (!reason.isEmpty()) {
        report(QStringLiteral("フォルダを作成できませんでした。"), exportFolder, reason, busy);
        return QString();
    }

    for (const ExportGroup& group : groups) {
        // Keeps the windows responsive during a long export. Handlers run here may change the live
        // groups, which this loop no longer touches.
        QCoreApplication::processEvents();
        const QString groupFolder = exportFolder + u'/' + CleanFileName(group.caption);
        reason = createFolder(groupFolder);
        if (!reason.isEmpty()) {
            report(QStringLiteral("フォルダを作成できませんでした。"), groupFolder, reason, busy);
            return QString();
        }
        for (const ExportItem& item : group.items) {
            ShellLinkWriter link;
            link.SetArguments(item.parameter);
            link.SetDescription(item.comment);
            link.SetHotkey(0);
            link.SetIconLocation(item.iconPath, item.iconIndex);
            link.SetShowCmd(item.showCmd);
            link.SetWorkingDirectory(item.dirPath);
            link.SetPath(QuotePath(item.path));
            const QString file =
                groupFolder + u'/' + CleanFileName(item.caption) + QStringLiteral(".lnk");
            // With a NUL in the path Save is never called, and reason is still empty from the
            // successful createFolder; the block below then supplies the text.
            if (file.contains(QChar(0)) || !link.Save(file, &reason)) {
                if (reason.isEmpty())
                    reason = QString::fromLocal8Bit(std::strerror(EINVAL));
                report(QStringLiteral("ショートカットファイルを作成できませんでした。"), file,
                       reason, busy);
                return QString();
            }
        }
    }

    busy.restore();
    showMessageBox(QStringLiteral("ショートカットファイルを作成しました。\n") + exportFolder,
                   MessageButtons::Ok, MessageIcon::Information);
    return exportFolder;
}

} // namespace launch
