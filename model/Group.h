#pragma once

#include "model/ShortcutItem.h"
#include "settings/Settings.h"

#include <QList>
#include <QRegion>
#include <QString>
#include <memory>

// A group of items on one ring: caption, comment, jump key, the items in ring order (never
// fewer than one; a new group holds one blank item) and the index of the selected item.
//
// Item access never fails silently and never crashes: Item(index) and SelectedItem() return a
// null pointer when the index is outside 0 ... ItemNum - 1, and are [[nodiscard]] so every
// caller has to look at the result. The object setters ignore an out-of-range index or a null
// item and say so with false.
class Group {
public:
    Group();
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    QString Caption() const { return m_caption; }
    QString Comment() const { return m_comment; }
    [[nodiscard]] ShortcutItemPtr Item(int index) const;
    // The item at ItemIndex; null when ItemIndex is out of range.
    [[nodiscard]] ShortcutItemPtr SelectedItem() const { return Item(m_itemIndex); }
    // The union of the item regions; empty when no item has one.
    QRegion Region() const;
    qint16 ItemIndex() const { return m_itemIndex; }
    int ItemNum() const { return int(m_items.size()); }
    // The ring radius: item 0's.
    float R() const;
    qint16 KeyChar() const { return m_keyChar; }
    qint16 KeyShift() const { return m_keyShift; }

    void SetCaption(const QString& value) { m_caption = value; }
    void SetComment(const QString& value) { m_comment = value; }
    bool SetItem(int index, const ShortcutItemPtr& item);
    bool SetSelectedItem(const ShortcutItemPtr& item) { return SetItem(m_itemIndex, item); }
    // Not adjusted by Add or Remove: the ring keeps it in range.
    void SetItemIndex(qint16 value) { m_itemIndex = value; }
    // Every item gets radius r, angles unchanged.
    void SetR(float r);
    void SetKeyChar(qint16 value) { m_keyChar = value; }
    void SetKeyShift(qint16 value) { m_keyShift = value; }

    // index -1 appends, 0 ... ItemNum inserts there; returns item, or null when nothing was
    // added (another index, a null item, or a full group).
    ShortcutItemPtr Add(const ShortcutItemPtr& item, int index = -1);
    // index -1 removes the last item, 0 ... ItemNum - 1 that one; false for another index.
    // Removing the only item leaves a blank one.
    bool Remove(int index);
    // Drops every item and leaves one blank item.
    void Clear();

    // Fills a fresh group from the text of one <GroupItem> block (its items included) and lays
    // it out on the ring those settings give. False when the group caption is missing or empty, or
    // a field or item fails; the group is then unusable.
    [[nodiscard]] bool ReadXml(QStringView text, const RingSettings& ring);
    // The group's block, group start line to group end line, each line ending in CR LF.
    QString ToXml() const;
    // Adds a radius step and an angle step to every item, in index order.
    void MoveIcon(LocationArg r, LocationArg angle);

private:
    QString m_caption;
    QString m_comment;
    QList<ShortcutItemPtr> m_items;
    qint16 m_itemIndex = 0;
    qint16 m_keyChar = 0;
    qint16 m_keyShift = 0;
};

using GroupPtr = std::shared_ptr<Group>;
// The ring window's group array, in file order.
using GroupList = QList<GroupPtr>;
