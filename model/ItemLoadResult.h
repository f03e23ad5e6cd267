#pragma once

#include <QString>
#include <QStringView>

// Why items.xml did not load, as precisely as the reader knows it, so the user can find the
// place in the file.
enum class LoadError {
    None,
    Missing,        // no file of that name
    CannotOpen,     // it exists but cannot be opened: systemError
    NotAFile,       // a folder, pipe or device, or a file of the kernel's
    ReadFailed,     // opened but not read: systemError
    Empty,          // no bytes
    Utf16,          // written in UTF-16, which the file never is
    TooLarge,       // beyond kMaxItemFileBytes
    NoGroup,        // no complete <GroupItem> block
    TooManyGroups,  // more than a group index holds
    TooManyItems,   // group
    NoGroupCaption, // group, line
    NoItemCaption,  // group, item, line
    NoItemPath,     // group, item, line
    Unterminated,   // group, item when in one, field, line: no closing tag
    OutOfRange,     // group, item when in one, field, line: a number that does not fit
    NoRootEnd,      // line: the file ends before its </Kurolo>, it was cut short
};

struct LoadResult {
    LoadResult() = default;
    explicit LoadResult(LoadError e) : error(e) {}

    LoadError error = LoadError::None;
    int group = -1;       // zero-based, -1 when not about one group
    int item = -1;        // zero-based within the group, -1 when not about one item
    int line = 0;         // 1-based line of the file, 0 when not about one place
    QString field;        // the element, for Unterminated and OutOfRange
    QString groupCaption; // the group's caption when it was read
    int systemError = 0;  // errno, for CannotOpen and ReadFailed
    bool ok() const { return error == LoadError::None; }
};

// The reason in the user's words (Japanese), one line: where and what.
QString LoadResultText(const LoadResult& result);

// Why text cannot be the whole of an item file, or None: a <GroupItem> without its
// </GroupItem> before the next group or the end (Unterminated, field "GroupItem"), or a file
// that opens <Kurolo> but ends before the </Kurolo> after its last group. Such a file was cut
// short or lost a tag; loading the groups it still holds would lose the rest without a word.
LoadResult CheckItemFileStructure(QStringView text);

// The reason a group block of text failed to load: the first of its fields or items that the
// reader refuses. block lies within text; group is its index.
LoadResult DiagnoseGroupBlock(QStringView text, QStringView block, int group);
