/*
 * Loads the item file into groups and saves groups to it. Loading goes from bytes through
 * ReadItemText, which turns read failures into a LoadError and decodes, to LoadItemsFromText,
 * which checks the structure and lets each group read its own block. Saving goes through Check,
 * which refuses incomplete groups, encodes the text and parses the encoded bytes back before
 * anything reaches the disk. Both directions share the same size limits, so what is saved stays
 * within what can be loaded.
 */
#include "model/ItemFile.h"

#include "model/ItemFileEncoding.h"
#include "model/ItemFileFormat.h"
#include "platform/core/Log.h"
#include "platform/files/RegularFile.h"
#include "platform/files/WholeFileSave.h"
#include "settings/SettingsFolder.h"

using namespace itemfile;

namespace {

const QLatin1StringView kRootStart("<Kurolo>");
const QLatin1StringView kRootEnd("</Kurolo>");
const QLatin1StringView kCrLf("\r\n");

bool SameGroup(const GroupFields& f, const Group& g) {
    return f.caption == g.Caption() && f.comment == g.Comment() && f.keyChar == g.KeyChar() &&
           f.keyShift == g.KeyShift();
}

// Covers the ten fields Group::ToXml writes for an item. A field added to the format needs a
// comparison here as well, or a wrong round trip of it goes unnoticed.
bool SameItem(const ItemFields& f, const ShortcutItem& i) {
    return f.caption == i.Caption() && f.comment == i.Comment() && f.path == i.Path() &&
           f.dirPath == i.DirPath() && f.param == i.Parameter() &&
           f.showCmd == qint32(i.ShowCmd()) && f.iconPath == i.IconPath() &&
           f.iconIndex == i.IconIndex() && f.keyChar == i.KeyChar() && f.keyShift == i.KeyShift();
}

// Reads text back the way LoadItems does, without making objects, and compares it with the
// groups it was written from.
SaveResult ReadsBackAs(QStringView text, const GroupList& groups) {
    // bad follows the position being compared, so that a failure deep in the callbacks is reported
    // with its group and item; -1 stands for none.
    SaveResult bad{SaveError::UnreadableText, -1, -1};
    int g = 0;
    const qsizetype read =
        ForEachBlock(text, 0, kGroupStart, kGroupEnd, kMaxGroups, [&](QStringView block) {
            bad.group = g;
            if (g >= groups.size())
                return false;
            const Group& group = *groups.at(g);
            GroupFields gf;
            qsizetype gs = 0;
            if (!ParseGroupFields(block, gf, gs) || !SameGroup(gf, group))
                return false;
            int i = 0;
            const qsizetype items = ForEachBlock(
                block, gs, kItemStart, kItemEnd, kMaxItemsPerGroup, [&](QStringView itemBlock) {
                    bad.item = i;
                    ItemFields f;
                    // The index test must stay first, as Item returns null past the end.
                    if (i >= group.ItemNum() || !ParseItemFields(itemBlock, f) ||
                        !SameItem(f, *group.Item(i)))
                        return false;
                    ++i;
                    return true;
                });
            // Catches items lost in reading: if 3 were written and 2 come back, both matched and
            // only the count differs. bad.item is then 1, the last one compared.
            if (items != group.ItemNum())
                return false;
            bad.item = -1;
            ++g;
            return true;
        });
    if (read != groups.size()) {
        // A count that is not negative means the groups that were read did match but some are
        // missing; with 3 expected and 2 read, group 2 is the first one missing.
        if (read >= 0)
            bad.group = int(read);
        return bad;
    }
    return {};
}

SaveResult Check(const GroupList& groups, QByteArray* bytes) {
    // The tests on the objects run before the text is built, so an empty caption or path is
    // reported as such and not as unreadable text.
    if (groups.isEmpty())
        return {SaveError::NoGroups};
    for (int g = 0; g < groups.size(); ++g) {
        const GroupPtr& group = groups.at(g);
        if (!group)
            return {SaveError::MissingGroup, g};
        if (group->Caption().isEmpty())
            return {SaveError::EmptyGroupCaption, g};
        for (int i = 0; i < group->ItemNum(); ++i) {
            const ShortcutItemPtr item = group->Item(i);
            if (item->Caption().isEmpty())
                return {SaveError::EmptyItemCaption, g, i};
            if (item->Path().isEmpty())
                return {SaveError::EmptyItemPath, g, i};
        }
    }
    QByteArray encoded = EncodeItemFile(ItemFileText(groups) + kCrLf);
    // The same limit LoadItems reads with; a larger file could be written but not loaded again.
    if (encoded.size() > kMaxItemFileBytes)
        return {SaveError::TooLarge};
    // What reaches the disk is what must read back: decode the very bytes.
    if (SaveResult r = ReadsBackAs(DecodeItemFile(encoded), groups); !r.ok())
        return r;
    if (bytes)
        *bytes = std::move(encoded);
    return {};
}

platform::FileSaveResult WriteBytes(const QString& path, const QByteArray& bytes) {
    return platform::SaveWholeFile(path, bytes);
}

} // namespace

QString ItemFilePath() {
    return SettingsFolderFile(QStringLiteral("items.xml"));
}

namespace {

// UTF-16 (with or without its byte-order mark) is no encoding the file is written in; read as
// bytes it only looks like a file without groups.
bool LooksLikeUtf16(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    // Without a mark, the first two characters tell: <K is 3C 00 4B 00 in little-endian and 00 3C
    // 00 4B in big-endian order.
    return bytes.size() >= 4 && ((bytes[0] == '<' && bytes[1] == '\0' && bytes[3] == '\0') ||
                                 (bytes[0] == '\0' && bytes[1] == '<' && bytes[2] == '\0'));
}

std::optional<QString> ReadItemText(const QString& path, qint64 maxBytes, LoadResult& why) {
    const platform::FileReadResult read = platform::ReadRegularFile(path, maxBytes);
    switch (read.error) {
    case platform::FileReadError::None:
        break;
    case platform::FileReadError::Missing:
        why.error = LoadError::Missing;
        return std::nullopt;
    case platform::FileReadError::CannotOpen:
        why.error = LoadError::CannotOpen;
        why.systemError = read.systemError;
        return std::nullopt;
    case platform::FileReadError::NotAFile:
        why.error = LoadError::NotAFile;
        return std::nullopt;
    case platform::FileReadError::TooLarge:
        why.error = LoadError::TooLarge;
        return std::nullopt;
    case platform::FileReadError::ReadFailed:
        why.error = LoadError::ReadFailed;
        why.systemError = read.systemError;
        return std::nullopt;
    }
    if (read.bytes.isEmpty()) {
        why.error = LoadError::Empty;
        return std::nullopt;
    }
    if (LooksLikeUtf16(read.bytes)) {
        why.error = LoadError::Utf16;
        return std::nullopt;
    }
    return DecodeItemFile(read.bytes);
}

} // namespace

std::optional<QString> ReadTextFile(const QString& path, qint64 maxBytes) {
    LoadResult ignored;
    return ReadItemText(path, maxBytes, ignored);
}

bool WriteTextFile(const QString& path, const QString& text) {
    return WriteBytes(path, EncodeItemFile(text + kCrLf)).ok();
}

bool LoadItemsFromText(QStringView text, GroupList& groups, const RingSettings& ring,
                       LoadResult* why) {
    // The structure is checked before a group is read, so groups is still unchanged when this
    // fails.
    if (LoadResult broken = CheckItemFileStructure(text); !broken.ok()) {
        if (why)
            *why = std::move(broken);
        return false;
    }
    // groups may already hold some, and they count against the limit; max keeps the room from
    // going negative.
    const qsizetype room = std::max<qsizetype>(0, kMaxGroups - groups.size());
    int index = 0;
    bool broken = false;
    const qsizetype count =
        ForEachBlock(text, 0, kGroupStart, kGroupEnd, room, [&](QStringView block) {
            auto group = std::make_shared<Group>();
            if (!group->ReadXml(block, ring)) {
                if (why)
                    *why = DiagnoseGroupBlock(text, block, index);
                broken = true;
                return false;
            }
            // Added as soon as it is read, so the groups before a failing block are already in the
            // list when the call returns false.
            groups.append(group);
            ++index;
            return true;
        });
    if (count > 0)
        return true;
    // When a block failed, why already holds its diagnosis and must not be overwritten. Otherwise
    // a negative count means the limit was passed, and 0 that no group was found.
    if (why && !broken)
        *why = LoadResult(count < 0 ? LoadError::TooManyGroups : LoadError::NoGroup);
    return false;
}

bool LoadItems(const QString& path, GroupList& groups, const RingSettings& ring, LoadResult* why) {
    LoadResult result;
    const std::optional<QString> text = ReadItemText(path, kMaxItemFileBytes, result);
    const bool ok = text && LoadItemsFromText(*text, groups, ring, &result);
    if (why)
        *why = ok ? LoadResult{} : result;
    return ok;
}

QString ItemFileText(const GroupList& groups) {
    QString text;
    text += kShiftJisDeclaration + kCrLf + kRootStart + kCrLf;
    for (const GroupPtr& group : groups)
        if (group)
            text += group->ToXml();
    text += kRootEnd;
    return text;
}

SaveResult SaveItems(const GroupList& groups) {
    return SaveItems(groups, ItemFilePath());
}

SaveResult SaveItems(const GroupList& groups, const QString& path) {
    QByteArray bytes;
    // bytes holds the very data that was read back, so nothing is encoded a second time between
    // the check and the write.
    if (SaveResult r = Check(groups, &bytes); !r.ok()) {
        qCWarning(lcModel) << "items not saved, error" << int(r.error) << "group" << r.group
                           << "item" << r.item;
        return r;
    }
    if (const platform::FileSaveResult written = WriteBytes(path, bytes); !written.ok())
        return {SaveError::WriteFailed, -1, -1, written.message};
    return {};
}

SaveResult CheckItemsForSave(const GroupList& groups) {
    return Check(groups, nullptr);
}
