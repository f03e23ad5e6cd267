#pragma once

#include "model/ShortcutItem.h"

#include <QString>
#include <memory>

// A named group of items as the editors see it. A group always holds at least one item.
class GroupItem {
public:
    virtual ~GroupItem() = default;

    virtual QString Caption() const = 0;
    virtual QString Comment() const = 0;
    // The item at index, or null when index is outside 0 ... ItemNum - 1. Callers must check.
    [[nodiscard]] ShortcutItemPtr Item(int index) const { return ItemAt(index); }

    virtual void SetCaption(const QString& value) = 0;
    virtual void SetComment(const QString& value) = 0;
    // index -1 appends, 0 ... ItemNum inserts there. False (nothing added) for another index,
    // a null item or an item of a foreign class.
    bool Add(const ShortcutItemPtr& item, int index = -1) { return AddItem(item, index); }
    // index -1 removes the last item, 0 ... ItemNum - 1 that one; false for another index.
    // Removing the only item leaves a blank one.
    virtual bool Remove(int index) = 0;
    // Drops every item and leaves one blank item.
    virtual void Clear() = 0;

protected:
    // Non-virtual front ends above, so a class can offer typed Item/Add of the same names.
    virtual ShortcutItemPtr ItemAt(int index) const = 0;
    virtual bool AddItem(const ShortcutItemPtr& item, int index) = 0;
};

using GroupItemPtr = std::shared_ptr<GroupItem>;
