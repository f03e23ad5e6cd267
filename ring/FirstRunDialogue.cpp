/*
 * Lets the user recover from a failed load by editing groups and reading them back from disk.
 * Missing and broken files share one path, and whether the optional broken holds a value picks the
 * differences. The order matters: ask, move the broken file aside, edit, settle which file stays,
 * reload.
 */
#include "ring/FirstRunDialogue.h"

#include "model/BrokenItemFile.h"
#include "model/ItemFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QDir>

#include <optional>

using namespace platform;

QString FirstRunMessage(const QString& manualPath) {
    return QStringLiteral("Kuroloの初期設定を行います。「新規アイテム...」ボタンで登録します。"
                          "\r\n設定方法が分からない場合、マニュアル\r\n%1\r\nを見てください。"
                          "\r\n\r\nOKの場合設定ウインドウを開き、キャンセルの場合終了します。")
        .arg(manualPath);
}

// One arg call with three values fills all places in a single pass, so a "%1" inside a path is not
// taken for a placeholder.
QString BrokenItemFileMessage(const QString& path, const LoadResult& why, const QString& keptPath) {
    return QStringLiteral("次のファイルを読み込めませんでした。\r\n%1\r\n%2\r\n\r\n"
                          "OKの場合、このファイルを次の名前で残してから設定ウインドウを開きます。"
                          "\r\n%3\r\n\r\nキャンセルの場合、ファイルはそのままで終了します。")
        .arg(QDir::toNativeSeparators(path), LoadResultText(why),
             QDir::toNativeSeparators(keptPath));
}

bool FirstRunDialogue(GroupList& groups, const LoadResult& why, const RingSettings& ring,
                      const std::function<GroupList()>& firstGroups,
                      const std::function<void(GroupList& groups)>& openEditor, QWidget* parent) {
    const QString path = ItemFilePath();
    std::optional<BrokenItemFile> broken;
    if (why.error != LoadError::Missing)
        broken.emplace(path);
    const QString text = broken ? BrokenItemFileMessage(path, why, broken->KeptPath())
                                : FirstRunMessage(QDir::toNativeSeparators(
                                      ProgramFile(QStringLiteral("doc/index.html"))));
    const MessageIcon icon = broken ? MessageIcon::Warning : MessageIcon::Information;
    const QString title = broken ? QStringLiteral("ERROR") : kDefaultMessageTitle;
    // Any answer but Ok counts as a cancel.
    if (showMessageBox(text, MessageButtons::OkCancel, icon, title, parent) != MessageAnswer::Ok)
        return false;
    // This comes before the editor, whose save would otherwise meet the broken file at the same
    // path.
    if (broken && !broken->Keep()) {
        showMessageBox(
            QStringLiteral("ファイルを次の名前で残せませんでした。何も変えずに終了します。\r\n%1")
                .arg(QDir::toNativeSeparators(broken->KeptPath())),
            MessageButtons::Ok, MessageIcon::Critical, QStringLiteral("ERROR"), parent);
        return false;
    }
    groups.clear();
    // A new user starts from the applications; a broken file's owner from a clean sheet.
    if (!broken && firstGroups)
        groups = firstGroups();
    // Also covers an empty firstGroups function or result, so the editor gets at least one group.
    if (groups.isEmpty()) {
        auto first = std::make_shared<Group>();
        first->SetCaption(QStringLiteral("New Group0"));
        groups.append(first);
    }
    openEditor(groups);
    // Has to precede LoadItems, which reads the same path.
    if (broken)
        broken->PutBackUnlessReplaced();
    // Edits that were not saved are dropped here: the file decides, not the editor's list.
    groups.clear();
    if (LoadItems(path, groups, ring))
        return true;
    // A failed load may leave some groups behind; the caller gets none.
    groups.clear();
    return false;
}
