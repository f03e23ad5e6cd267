/*
 * Builds model objects through their own setters, in a fixed order: the caption goes in before the
 * path, so SetPath already finds it there.
 */
#include "TestItems.h"

ShortcutItemPtr ItemOf(const QString& caption, const QString& path) {
    auto item = std::make_shared<ShortcutItem>();
    item->SetCaption(caption);
    if (!path.isEmpty())
        item->SetPath(path);
    return item;
}

QList<ShortcutItemPtr> ItemsOf(const QStringList& captions, const QString& path) {
    QList<ShortcutItemPtr> items;
    for (const QString& caption : captions)
        items << ItemOf(caption, path);
    return items;
}

GroupPtr GroupOf(const QString& caption, const QList<ShortcutItemPtr>& items) {
    auto group = std::make_shared<Group>();
    group->SetCaption(caption);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i == 0)
            (void)group->SetItem(0, items[i]);
        else
            group->Add(items[i]);
    }
    return group;
}
