#pragma once

#include "model/Group.h"

#include <QList>
#include <QString>
#include <QStringList>

// Items and groups the tests build in memory.

// An item with that caption, then that path (none when empty; an empty caption is then the
// one the path gives).
ShortcutItemPtr ItemOf(const QString& caption, const QString& path = {});
// One item per caption, each with path.
QList<ShortcutItemPtr> ItemsOf(const QStringList& captions, const QString& path = {});
// A group of that caption holding items in that order; without items, a new group's one blank
// item.
GroupPtr GroupOf(const QString& caption, const QList<ShortcutItemPtr>& items = {});
