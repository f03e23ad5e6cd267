#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The element-level reading and writing of items.xml, shared by the item file, the group and
// the item classes. The reader finds elements by case-sensitive substring search, as the
// writer's fixed lines expect; it never decodes entities.
namespace itemfile {

inline constexpr QLatin1StringView kGroupStart("<GroupItem>");
inline constexpr QLatin1StringView kGroupEnd("</GroupItem>");
inline constexpr QLatin1StringView kItemStart("<ShortcutItem>");
inline constexpr QLatin1StringView kItemEnd("</ShortcutItem>");

// Both lists hold 16-bit indices.
inline constexpr qsizetype kMaxGroups = 32767;
inline constexpr qsizetype kMaxItemsPerGroup = 32767;

enum class FieldStatus { Absent, Empty, Value, Unterminated };

struct Field {
    FieldStatus status = FieldStatus::Absent;
    QStringView value;
    qsizetype pos = -1; // of its "<" in the text; -1 when not found
};

// The element name (matched as a prefix: "<" name) searched from `from`; its ">" must lie
// before `limit` and not close an empty "<name />" form. Its value runs to the next "</name>".
Field FindField(QStringView text, qsizetype from, qsizetype limit, QLatin1StringView name);

// A number field: the leading decimal number of the value (0 when there is none), rounded half
// to even. False when the rounded number lies outside min ... max or the field is unterminated.
bool ReadNumber(const Field& field, qint64 min, qint64 max, qint64& out);
// A text field: the value verbatim, "" when absent or empty. False when unterminated.
bool ReadText(const Field& field, QString& out);

// Calls f(block) for each block from `start` to its first `end`, scanning on from the last
// character of that end. Stops at a start without an end. Returns the number of blocks, or -1
// as soon as f returns false or more than maxBlocks are found.
template <class F>
qsizetype ForEachBlock(QStringView text, qsizetype from, QLatin1StringView start,
                       QLatin1StringView end, qsizetype maxBlocks, F&& f) {
    qsizetype count = 0;
    for (;;) {
        const qsizetype p = text.indexOf(start, from);
        if (p < 0)
            break;
        const qsizetype q = text.indexOf(end, p);
        if (q < 0)
            break;
        const qsizetype last = q + end.size() - 1;
        if (count == maxBlocks || !f(text.sliced(p, last - p + 1)))
            return -1;
        ++count;
        from = last;
    }
    return count;
}

// One field line with its CR LF: indent spaces, then <name>value</name>, or <name /> when the
// value is empty.
void AppendField(QString& out, int indent, QLatin1StringView name, const QString& value);
void AppendNumberField(QString& out, int indent, QLatin1StringView name, qint64 value);
void AppendLine(QString& out, int indent, QLatin1StringView text);

// The fields of one group block and of one item block, as the file holds them.
struct GroupFields {
    QString caption;
    QString comment;
    qint16 keyChar = 0;
    qint16 keyShift = 0;
};

struct ItemFields {
    QString caption;
    QString comment;
    QString path;
    QString dirPath;
    QString param;
    qint32 showCmd = 0;
    QString iconPath;
    qint16 iconIndex = 0;
    qint16 keyChar = 0;
    qint16 keyShift = 0;
};

// Why a block did not parse: the field and where in the block (its tag, or the block's start
// tag when the field is absent).
struct ParseProblem {
    enum Kind { NoBlock, EmptyCaption, EmptyPath, Unterminated, OutOfRange };
    Kind kind = NoBlock;
    QLatin1StringView field;
    qsizetype pos = 0;
};

// False when the block has no start tag or no end tag, the caption is absent or empty, a field
// is unterminated or a number does not fit; why, when given, says which. gs receives the
// position of the group start tag.
bool ParseGroupFields(QStringView text, GroupFields& out, qsizetype& gs,
                      ParseProblem* why = nullptr);
// As above; the path must not be empty either.
bool ParseItemFields(QStringView text, ItemFields& out, ParseProblem* why = nullptr);

} // namespace itemfile
