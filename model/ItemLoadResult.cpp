/*
 * Explains why an item file was refused. One check walks the group tags of the whole text for a
 * lost end tag or a missing root end; the other parses a refused group block again with the
 * reader's own parsers until the first broken field or item turns up. Both fill a LoadResult with
 * zero-based indices and a file line, which the text functions then turn into one Japanese
 * sentence. Nothing is kept between calls.
 */
#include "model/ItemLoadResult.h"

#include "model/ItemFile.h"
#include "model/ItemFileFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace itemfile;

namespace {

int LineAt(QStringView text, qsizetype pos) {
    return int(text.first(std::clamp<qsizetype>(pos, 0, text.size())).count(u'\n')) + 1;
}

// Fills in error, field and line only; the caller sets group and item. p.pos counts from the start
// of the block, so base, the block's own offset in text, is added before lines are counted.
void Take(LoadResult& r, const ParseProblem& p, bool inItem, QStringView text, qsizetype base) {
    switch (p.kind) {
    case ParseProblem::NoBlock: // the scan found the block, so this cannot happen
    case ParseProblem::EmptyCaption:
        r.error = inItem ? LoadError::NoItemCaption : LoadError::NoGroupCaption;
        break;
    case ParseProblem::EmptyPath:
        r.error = LoadError::NoItemPath;
        break;
    case ParseProblem::Unterminated:
        r.error = LoadError::Unterminated;
        r.field = QString(p.field);
        break;
    case ParseProblem::OutOfRange:
        r.error = LoadError::OutOfRange;
        r.field = QString(p.field);
        break;
    }
    r.line = LineAt(text, base + p.pos);
}

QString Where(const LoadResult& r) {
    QString s;
    if (r.group >= 0) {
        s = QStringLiteral("グループ %1").arg(r.group + 1);
        if (!r.groupCaption.isEmpty())
            s += QStringLiteral("「%1」").arg(r.groupCaption);
    }
    if (r.item >= 0)
        s += QStringLiteral("のアイテム %1").arg(r.item + 1);
    if (r.line > 0)
        s += (s.isEmpty() ? QString() : QStringLiteral("、")) +
             QStringLiteral("%1 行目").arg(r.line);
    return s;
}

QString What(const LoadResult& r) {
    switch (r.error) {
    case LoadError::None:
        return QString();
    case LoadError::Missing:
        return QStringLiteral("ファイルがありません。");
    case LoadError::CannotOpen:
        return r.systemError == EACCES || r.systemError == EPERM
                   ? QStringLiteral("ファイルを読む権限がありません。")
                   : QStringLiteral("ファイルを開けません（%1）。")
                         .arg(QString::fromLocal8Bit(strerror(r.systemError)));
    case LoadError::NotAFile:
        return QStringLiteral("通常のファイルではありません。");
    case LoadError::ReadFailed:
        return QStringLiteral("ファイルを読み込めません（%1）。")
            .arg(QString::fromLocal8Bit(strerror(r.systemError)));
    case LoadError::Utf16:
        return QStringLiteral("UTF-16 で書かれています。Shift_JIS か UTF-8 で保存してください。");
    case LoadError::Empty:
        return QStringLiteral("ファイルが空です。");
    case LoadError::TooLarge:
        return QStringLiteral("ファイルが大きすぎます（上限 %1 MB）。")
            .arg(kMaxItemFileBytes / (1024 * 1024));
    case LoadError::NoGroup:
        return QStringLiteral("閉じた <GroupItem> のグループがひとつもありません。");
    case LoadError::TooManyGroups:
        return QStringLiteral("グループが多すぎます（上限 %1）。").arg(kMaxGroups);
    case LoadError::TooManyItems:
        return QStringLiteral("アイテムが多すぎます（上限 %1）。").arg(kMaxItemsPerGroup);
    case LoadError::NoGroupCaption:
        return QStringLiteral("グループ名（<Caption>）が空です。");
    case LoadError::NoItemCaption:
        return QStringLiteral("アイテム名（<Caption>）が空です。");
    case LoadError::NoItemPath:
        return QStringLiteral("パス（<Path>）が空です。");
    case LoadError::Unterminated:
        // A single arg() replaces both %1 marks with the field name.
        return QStringLiteral("<%1> の閉じタグ </%1> がありません。").arg(r.field);
    case LoadError::OutOfRange:
        return QStringLiteral("<%1> の数値が範囲外です。").arg(r.field);
    case LoadError::NoRootEnd:
        return QStringLiteral("ファイルが途中で終わっています（</Kurolo> がありません）。");
    }
    return QString();
}

} // namespace

// The place comes first, then the reason; an error about the whole file, such as Missing, gives
// the reason alone.
QString LoadResultText(const LoadResult& result) {
    const QString where = Where(result);
    return where.isEmpty() ? What(result) : where + QStringLiteral("：") + What(result);
}

LoadResult CheckItemFileStructure(QStringView text) {
    const QLatin1StringView rootStart("<Kurolo>");
    const QLatin1StringView rootEnd("</Kurolo>");
    qsizetype open = -1; // the start tag of the group being read
    qsizetype lastEnd = -1;
    int group = 0;
    // group counts the groups closed so far, which is also the zero-based index of the open one.
    // If a third start tag appears while the second group is open, this reports group 1 at the
    // line of the second start tag.
    const auto unclosed = [&] {
        LoadResult r(LoadError::Unterminated);
        r.group = group;
        r.field = QStringLiteral("GroupItem");
        r.line = LineAt(text, open);
        return r;
    };
    // The same tags the reader searches for, in file order; a stray end tag outside a group is
    // text outside the blocks, as the reader has it.
    for (qsizetype at = text.indexOf(u'<'); at >= 0; at = text.indexOf(u'<', at + 1)) {
        const QStringView rest = text.sliced(at);
        if (rest.startsWith(kGroupStart)) {
            if (open >= 0)
                return unclosed();
            open = at;
        } else if (rest.startsWith(kGroupEnd) && open >= 0) {
            open = -1;
            lastEnd = at;
            ++group;
        }
    }
    // With no group closed at all, "no complete group" says it already.
    if (open >= 0 && group > 0)
        return unclosed();
    // The root end is looked for only after the last group's end tag, so an earlier one does not
    // count. Text that never opens the root passes, and text without a closed group is left for
    // the reader to refuse.
    if (lastEnd >= 0 && text.contains(rootStart) && text.indexOf(rootEnd, lastEnd) < 0) {
        LoadResult r(LoadError::NoRootEnd);
        r.line = LineAt(text, text.size());
        return r;
    }
    return LoadResult();
}

// Call this only for a block the reader refused: when every field and item in it parses, the item
// limit is taken as the reason.
LoadResult DiagnoseGroupBlock(QStringView text, QStringView block, int group) {
    LoadResult r;
    r.group = group;
    // Subtracting the pointers gives the block's offset, which is why block must be a view into
    // the same buffer as text.
    const qsizetype base = block.data() - text.data();
    GroupFields gf;
    qsizetype gs = 0;
    ParseProblem p;
    if (!ParseGroupFields(block, gf, gs, &p)) {
        Take(r, p, false, text, base);
        return r;
    }
    // Set only once the group's own fields have parsed, so a failure in those names the group by
    // number alone.
    r.groupCaption = gf.caption;
    int i = 0;
    bool found = false;
    ForEachBlock(block, gs, kItemStart, kItemEnd, kMaxItemsPerGroup, [&](QStringView itemBlock) {
        ItemFields f;
        if (ParseItemFields(itemBlock, f, &p)) {
            // Only items that parse are counted, so at the first failure i is the index of the
            // broken item.
            ++i;
            return true;
        }
        r.item = i;
        Take(r, p, true, text, itemBlock.data() - text.data());
        found = true;
        return false;
    });
    if (!found) {
        r.error = LoadError::TooManyItems;
        r.line = LineAt(text, base + gs);
    }
    return r;
}
