#include "editors/EditorEntry.h"

#include "editors/EditorWindow.h"
#include "editors/FrmEditGroup.h"
#include "editors/FrmEditItem.h"
#include "editors/SaveMessages.h"
#include "model/BrokenItemFile.h"
#include "model/ItemFile.h"
#include "platform/MessageBox.h"

#include <QDir>

#include <optional>

using namespace platform;

bool EditGroupsFromRing(const GroupList& groups, int currentGroup, QWidget* parent) {
    FrmEditGroup editor(parent);
    editor.Init(groups, currentGroup);
    RunModal(&editor);
    return editor.Saved();
}

bool EditItemFromRing(const GroupList& groups, int currentGroup, int itemIndex, QWidget* parent) {
    const KRGroupItemPtr group = groups.value(currentGroup);
    const KRShortcutItemPtr item = group ? group->Item(itemIndex) : nullptr;
    if (!item)
        return false;
    FrmEditItem editor(parent);
    editor.Init(item, itemIndex, currentGroup, groups);
    editor.SetCommitCheck([&] {
        const SaveResult check = CheckItemsForSave(groups);
        ShowSaveError(check, groups, &editor);
        return check.ok();
    });
    RunModal(&editor);
    const SaveResult saved = SaveItems(groups);
    ShowSaveError(saved, groups, parent);
    return saved.ok();
}

bool ReloadAfterEdit(GroupList& groups, const RingSettings& ring, QWidget* parent) {
    groups.clear();
    if (LoadItems(ItemFilePath(), groups, ring))
        return true;
    groups.clear();
    MsgBox(QStringLiteral("ショートカットが不正です"), MB_OK, kDefaultMsgBoxTitle, parent);
    return false;
}

QString FirstRunMessage() {
    return QStringLiteral("Kuroloの初期設定を行います。「新規アイテム...」ボタンで登録します。"
                          "\r\n設定方法が分からない場合、doc\\index.htmlファイルを見てください。"
                          "\r\n\r\nOKの場合設定ウインドウを開き、キャンセルの場合終了します。");
}

QString BrokenItemFileMessage(const QString& path, const LoadResult& why, const QString& keptPath) {
    return QStringLiteral("次のファイルを読み込めませんでした。\r\n%1\r\n%2\r\n\r\n"
                          "OKの場合、このファイルを次の名前で残してから設定ウインドウを開きます。"
                          "\r\n%3\r\n\r\nキャンセルの場合、ファイルはそのままで終了します。")
        .arg(QDir::toNativeSeparators(path), LoadResultText(why),
             QDir::toNativeSeparators(keptPath));
}

bool FirstRunDialogue(GroupList& groups, const LoadResult& why, const RingSettings& ring,
                      const std::function<void(GroupList& groups)>& openEditor, QWidget* parent) {
    const QString path = ItemFilePath();
    std::optional<BrokenItemFile> broken;
    if (why.error != LoadError::Missing)
        broken.emplace(path);
    const QString text =
        broken ? BrokenItemFileMessage(path, why, broken->KeptPath()) : FirstRunMessage();
    const int icon = broken ? MB_ICONEXCLAMATION : MB_ICONINFORMATION;
    if (MsgBox(text, MB_OKCANCEL | icon, QStringLiteral("ERROR"), parent) != IDOK)
        return false;
    if (broken && !broken->Keep()) {
        MsgBox(
            QStringLiteral("ファイルを次の名前で残せませんでした。何も変えずに終了します。\r\n%1")
                .arg(QDir::toNativeSeparators(broken->KeptPath())),
            MB_OK | MB_ICONSTOP, QStringLiteral("ERROR"), parent);
        return false;
    }
    groups.clear();
    auto first = std::make_shared<KRGroupItem>();
    first->SetCaption(QStringLiteral("New Group0"));
    groups.append(first);
    openEditor(groups);
    if (broken)
        broken->PutBackUnlessReplaced();
    groups.clear();
    if (LoadItems(path, groups, ring))
        return true;
    groups.clear();
    return false;
}

bool FirstRunFromRing(GroupList& groups, int currentGroup, const RingSettings& ring,
                      QWidget* parent, const LoadResult& why) {
    return FirstRunDialogue(
        groups, why, ring, [&](GroupList& g) { EditGroupsFromRing(g, currentGroup, parent); },
        parent);
}
