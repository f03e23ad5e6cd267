#pragma once

#include "model/KRGroupItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// Items and groups the tests build in memory.

// An item with that caption, then that path (none when empty; an empty caption is then the
// one the path gives).
KRShortcutItemPtr ItemOf(const QString& caption, const QString& path = {});
// One item per caption, each with path.
QList<KRShortcutItemPtr> ItemsOf(const QStringList& captions, const QString& path = {});
// A group of that caption holding items in that order; without items, a new group's one blank
// item.
KRGroupItemPtr GroupOf(const QString& caption, const QList<KRShortcutItemPtr>& items = {});
