#include "editors/SaveMessages.h"

#include "editors/JumpKeyCheck.h"
#include "platform/ui/MessageBox.h"

using namespace platform;

namespace {

QString GroupCaption(const GroupList& groups, int g) {
    const GroupPtr group = groups.value(g);
    return group ? group->Caption() : QString();
}

QString ItemCaption(const GroupList& groups, int g, int i) {
    const GroupPtr group = groups.value(g);
    const ShortcutItemPtr item = group ? group->Item(i) : nullptr;
    return item ? item->Caption() : QString();
}

} // namespace

int CheckEditorCaptions(const GroupList& groups, QWidget* parent) {
    for (int g = 0; g < groups.size(); ++g) {
        const Group& group = *groups[g];
        if (group.Caption().isEmpty()) {
            showMessageBox(QStringLiteral("名前が入力されていないグループがあります。\r\n"
                                          "グループの名前を入力してください。"),
                           MessageButtons::Ok, MessageIcon::None, kDefaultMessageTitle, parent);
            return g;
        }
        if (IsEmptyGroup(group))
            continue;
        for (int i = 0; i < group.ItemNum(); ++i) {
            if (group.Item(i)->Caption().isEmpty()) {
                showMessageBox(
                    QStringLiteral("グループ「%1」に名前が入力されていないアイテムがあります。"
                                   "\r\n「編集...」で名前を入力してください。")
                        .arg(group.Caption()),
                    MessageButtons::Ok, MessageIcon::None, kDefaultMessageTitle, parent);
                return g;
            }
        }
    }
    return -1;
}

QString SaveErrorText(const SaveResult& result, const GroupList& groups) {
    const QString group = GroupCaption(groups, result.group);
    const QString item = ItemCaption(groups, result.group, result.item);
    switch (result.error) {
    case SaveError::None:
        return QString();
    case SaveError::NoGroups:
        return kNoGroupsMessage;
    case SaveError::MissingGroup:
    case SaveError::EmptyGroupCaption:
        return QStringLiteral("名前が入力されていないグループがあります。");
    case SaveError::EmptyItemCaption:
    case SaveError::EmptyItemPath:
        return QStringLiteral("グループ「%1」に名前かパスが入力されていないアイテムがあります。")
            .arg(group);
    case SaveError::UnreadableText:
        // A negative item index means that the group's own text is at fault. Both captions go into
        // one arg() call, so a "%2" typed in the group's caption stays as it is instead of being
        // replaced by the item's.
        return (result.item >= 0 ? QStringLiteral("グループ「%1」のアイテム「%2」").arg(group, item)
                                 : QStringLiteral("グループ「%1」").arg(group)) +
               QStringLiteral("に、保存すると読み込めなくなる文字列（タグなど）が含まれています。"
                              "\r\n修正してからもう一度OKを押してください。");
    case SaveError::TooLarge:
        return QStringLiteral("アイテムが多すぎるため保存できません。");
    case SaveError::WriteFailed:
        // The file as it was stays in place.
        return QStringLiteral("items.xmlに書き込めませんでした。") +
               (result.reason.isEmpty() ? QString() : QStringLiteral("（%1）").arg(result.reason)) +
               QStringLiteral("\r\nプログラムのフォルダに書き込めるか、ディスクに空きがあるか"
                              "確認してください。\r\n変更は保存されていません。");
    }
    // Reached only by a value that matches none of the cases, as the switch has no default.
    return QString();
}

void ShowSaveError(const SaveResult& result, const GroupList& groups, QWidget* parent) {
    if (!result.ok())
        showMessageBox(SaveErrorText(result, groups), MessageButtons::Ok, MessageIcon::Critical,
                       QStringLiteral("ERROR"), parent);
}
