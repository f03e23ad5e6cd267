#pragma once

#include "model/Group.h"
#include "model/ItemLoadResult.h"

#include <QString>
#include <optional>

// items.xml: all groups and items, one XML-like text file in the program folder, written as
// fixed lines (CR LF) and read by searching for the tags. Its first line names its encoding:
// Shift_JIS (CP932) when every character fits, else UTF-8 (ItemFileEncoding.h).

// Larger files are refused as unreadable; 5,000 items take about 2 MB.
inline constexpr qint64 kMaxItemFileBytes = 16 * 1024 * 1024;

// The program folder's items.xml.
QString ItemFilePath();

// The whole file as text, read by its declaration; none when it cannot be opened or read, is
// not a regular file, is empty, is UTF-16 or is larger than maxBytes.
[[nodiscard]] std::optional<QString> ReadTextFile(const QString& path,
                                                  qint64 maxBytes = kMaxItemFileBytes);
// Replaces the file at once (never half-written) with text and a final CR LF, encoded as its
// declaration line allows (EncodeItemFile); false on failure, and the old file stays.
[[nodiscard]] bool WriteTextFile(const QString& path, const QString& text);

// Appends the groups of the file to groups. False when the file cannot be read, holds no
// complete group, was cut short or lost a group's end tag (CheckItemFileStructure: then
// nothing is appended), or a group or item in it is broken (empty group caption, item caption
// or path, an unterminated field, a number that does not fit); the groups read before the
// broken one stay appended. The groups are laid out on the ring those settings give. why, when
// given, receives the reason of a failure.
[[nodiscard]] bool LoadItems(const QString& path, GroupList& groups, const RingSettings& ring,
                             LoadResult* why = nullptr);
[[nodiscard]] bool LoadItemsFromText(QStringView text, GroupList& groups, const RingSettings& ring,
                                     LoadResult* why = nullptr);

enum class SaveError {
    None,
    NoGroups,          // nothing to write: the file would not load
    MissingGroup,      // a null entry in the list
    EmptyGroupCaption, // group
    EmptyItemCaption,  // group, item
    EmptyItemPath,     // group, item
    UnreadableText,    // a text holds a tag (or what cannot be stored): group, item if known
    TooLarge,          // the file would exceed kMaxItemFileBytes
    WriteFailed,       // the file or its folder cannot be written
};

struct SaveResult {
    SaveError error = SaveError::None;
    int group = -1;   // index into the list, -1 when not about one group
    int item = -1;    // index into that group, -1 when not about one item
    QString reason{}; // the system's message for WriteFailed
    bool ok() const { return error == SaveError::None; }
};

// The file's text without its final CR LF: declaration, root, every group's ToXml().
QString ItemFileText(const GroupList& groups);

// Writes the groups to the program folder's items.xml (or path) unless the text would not
// load back as the same groups; then the old file stays and the result says why.
[[nodiscard]] SaveResult SaveItems(const GroupList& groups);
[[nodiscard]] SaveResult SaveItems(const GroupList& groups, const QString& path);
// The checks of SaveItems without writing.
[[nodiscard]] SaveResult CheckItemsForSave(const GroupList& groups);
