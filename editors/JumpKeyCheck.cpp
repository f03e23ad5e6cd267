#include "editors/JumpKeyCheck.h"

#include "editors/KeyName.h"
#include "platform/ui/MessageBox.h"
#include "settings/IniFile.h"

using namespace platform;

namespace {

const QString kSection = QStringLiteral("GENERAL");
const QString kKey = QStringLiteral("NotAskKeyCompete");
const QString kCrLf = QStringLiteral("\r\n");

// Tells the user what the buttons mean here: Abort to set the key again, Retry to keep it, Ignore
// to keep it and not be asked again. The handling of IDRETRY and IDIGNORE in both checks has to
// match this wording.
QString ClosingPieces() {
    return QStringLiteral("もう一度設定しなおす場合は中止、ここままで良い場合は再試行、") +
           QStringLiteral("このままで良くてもう確認ウインドウを表示してほしくない場合は無視をク"
                          "リックしてください。");
}

// Code and shift must both match, so A (65, 0) and Shift + A (65, 1) are different bindings. Two
// unset keys would compare equal, which is why the callers drop code 0 first.
bool SameKey(qint16 code, qint16 shift, int otherCode, int otherShift) {
    return code == otherCode && shift == otherShift;
}

// A shared jump key is asked about with Abort (change the key), Retry (look further) and Ignore
// (keep it and never ask again).
MessageAnswer AskAboutOverlap(const QString& text, QWidget* parent) {
    return showMessageBox(text, MessageButtons::AbortRetryIgnore, MessageIcon::Warning,
                          kDefaultMessageTitle, parent);
}

} // namespace

bool IsEmptyGroup(const Group& group) {
    if (group.ItemNum() != 1)
        return false;
    const ShortcutItemPtr only = group.Item(0);
    return only && only->Caption().isEmpty() && only->Path().isEmpty();
}

qint32 ReadNotAskKeyCompete() {
    return ReadIniInt(SettingsPath(), kSection, kKey);
}

void WriteNotAskKeyCompete() {
    // The checks only compare the stored value with 0, so what matters is that this one is
    // nonzero.
    WriteIniString(SettingsPath(), kSection, kKey, QStringLiteral("-1"));
}

QString SameGroupItemKeyText(const QString& otherItem) {
    return QStringLiteral("ジャンプキーが同グループにあるアイテム「") + otherItem +
           QStringLiteral("」と重複しています。");
}

QString ItemKeyOfGroupText(const QString& otherGroup, const QString& ownGroup,
                           const QString& keyName) {
    return QStringLiteral("ジャンプキーがグループ「") + otherGroup +
           QStringLiteral("」と重複しています。") + kCrLf +
           QStringLiteral("重複したままにもできますが、グループ「") + ownGroup +
           QStringLiteral("」の表示中に") + keyName + QStringLiteral("を押してもグループ「") +
           otherGroup + QStringLiteral("」は無視され、このアイテム") +
           QStringLiteral("にスクロールされます。") + kCrLf + kCrLf + ClosingPieces();
}

QString SharedGroupKeyText(const QString& earlierGroup, const QString& laterGroup) {
    return earlierGroup + QStringLiteral("のジャンプキーが") + laterGroup +
           QStringLiteral("と重複しています。");
}

QString GroupKeyOfItemText(const QString& testedGroup, const QString& itemGroup,
                           const QString& item, const QString& keyName) {
    return QStringLiteral("グループ「") + testedGroup +
           QStringLiteral("」のジャンプキーがグループ「") + itemGroup +
           QStringLiteral("」のアイテム「") + item + QStringLiteral("」と重複しています。") +
           kCrLf + QStringLiteral("重複したままにもできますが、グループ「") + itemGroup +
           QStringLiteral("」の表示中に") + keyName + QStringLiteral("を押してもグループ「") +
           testedGroup + QStringLiteral("」は無視され、アイテム「") + item +
           QStringLiteral("」がカーソルの位置までスクロールします。") + kCrLf + kCrLf +
           ClosingPieces();
}

QString MovedItemKeyClearedText(const QString& otherItem, const QString& movedItem) {
    return SameGroupItemKeyText(otherItem) + kCrLf + QStringLiteral("アイテム「") + movedItem +
           QStringLiteral("」のジャンプキーをクリアします。");
}

QString EmptyGroupMessage() {
    return QStringLiteral("空のグループがあります。") + kCrLf +
           QStringLiteral("1つはショートカットを持っていなくてはいけません。");
}

bool CheckItemJumpKey(const GroupList& groups, int itemIndex, int groupIndex, int code, int shift,
                      QWidget* parent) {
    if (code == 0)
        return true;
    const GroupPtr own = groups.value(groupIndex);
    if (own) {
        for (int i = 0; i < own->ItemNum(); ++i) {
            const ShortcutItemPtr item = own->Item(i);
            if (i == itemIndex || !item)
                continue;
            if (SameKey(item->KeyChar(), item->KeyShift(), code, shift)) {
                showMessageBox(SameGroupItemKeyText(item->Caption()), MessageButtons::Ok,
                               MessageIcon::None, kDefaultMessageTitle, parent);
                return false;
            }
        }
    }
    if (ReadNotAskKeyCompete() != 0)
        return true;
    const QString ownCaption = own ? own->Caption() : QString();
    for (int g = 0; g < groups.size(); ++g) {
        const GroupPtr& other = groups[g];
        if (g == groupIndex || !other)
            continue;
        if (!SameKey(other->KeyChar(), other->KeyShift(), code, shift))
            continue;
        const MessageAnswer answer = AskAboutOverlap(
            ItemKeyOfGroupText(other->Caption(), ownCaption, KeyName(code, shift, false)), parent);
        if (answer == MessageAnswer::Ignore) {
            WriteNotAskKeyCompete();
            return true;
        }
        if (answer != MessageAnswer::Retry)
            return false; // Abort, and a box closed any other way
    }
    return true;
}

CommitCheckResult CommitJumpKeyCheck(const GroupList& groups, QWidget* parent) {
    bool asking = ReadNotAskKeyCompete() == 0;
    if (groups.isEmpty()) {
        showMessageBox(kNoGroupsMessage, MessageButtons::Ok, MessageIcon::None,
                       kDefaultMessageTitle, parent);
        return {false, -1};
    }
    for (int i = 0; i < groups.size(); ++i) {
        const Group& g = *groups[i];
        if (IsEmptyGroup(g)) {
            showMessageBox(EmptyGroupMessage(), MessageButtons::Ok, MessageIcon::None,
                           kDefaultMessageTitle, parent);
            return {false, i};
        }
        if (g.KeyChar() == 0)
            continue;
        for (int h = i + 1; h < groups.size(); ++h) {
            if (SameKey(groups[h]->KeyChar(), groups[h]->KeyShift(), g.KeyChar(), g.KeyShift())) {
                showMessageBox(SharedGroupKeyText(g.Caption(), groups[h]->Caption()),
                               MessageButtons::Ok, MessageIcon::None, kDefaultMessageTitle, parent);
                return {false, i};
            }
        }
        if (!asking)
            continue;
        bool ignored = false;
        for (int k = 0; k < groups.size() && !ignored; ++k) {
            if (k == i)
                continue;
            const Group& other = *groups[k];
            for (int j = 0; j < other.ItemNum(); ++j) {
                const ShortcutItemPtr item = other.Item(j);
                if (!item || !SameKey(item->KeyChar(), item->KeyShift(), g.KeyChar(), g.KeyShift()))
                    continue;
                const MessageAnswer answer = AskAboutOverlap(
                    GroupKeyOfItemText(g.Caption(), other.Caption(), item->Caption(),
                                       KeyName(g.KeyChar(), g.KeyShift(), false)),
                    parent);
                if (answer == MessageAnswer::Ignore) {
                    WriteNotAskKeyCompete();
                    asking = false;
                    ignored = true;
                    break;
                }
                if (answer != MessageAnswer::Retry)
                    return {false, i};
            }
        }
    }
    return {true, -1};
}

bool MoveJumpKeyCheck(const Group& target, ShortcutItem& moved, QWidget* parent) {
    if (moved.KeyChar() == 0)
        return false;
    for (int j = 0; j < target.ItemNum(); ++j) {
        const ShortcutItemPtr other = target.Item(j);
        if (!other || other->Path() == moved.Path())
            continue;
        if (SameKey(other->KeyChar(), other->KeyShift(), moved.KeyChar(), moved.KeyShift())) {
            showMessageBox(MovedItemKeyClearedText(other->Caption(), moved.Caption()),
                           MessageButtons::Ok, MessageIcon::None, kDefaultMessageTitle, parent);
            moved.SetKeyChar(0);
            moved.SetKeyShift(0);
            return true;
        }
    }
    return false;
}
