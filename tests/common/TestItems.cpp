/*
 * Builds model objects through their own setters; ItemsOf calls ItemOf once per caption, so the
 * items are separate objects even when they share a path.
 */
#include "TestItems.h"

KRShortcutItemPtr ItemOf(const QString& caption, const QString& path) {
    auto item = std::make_shared<KRShortcutItem>();
    item->SetCaption(caption);
    if (!path.isEmpty())
        item->SetPath(path);
    return item;
}

QList<KRShortcutItemPtr> ItemsOf(const QStringList& captions, const QString& path) {
    QList<KRShortcutItemPtr> items;
    for (const QString& caption : captions)
        items << ItemOf(caption, path);
    return items;
}

KRGroupItemPtr GroupOf(const QString& caption, const QList<KRShortcutItemPtr>& items) {
    auto group = std::make_shared<KRGroupItem>();
    group->SetCaption(caption);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A new group already holds one blank item. The first item replaces it, since adding all
        // of them would leave the blank in front.
        if (i == 0)
            (void)group->SetItem(0, items[i]);
        else
            group->Add(items[i]);
    }
    return group;
}
