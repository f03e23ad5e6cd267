#pragma once

#include "model/Group.h"
#include "platform/apps/DesktopApp.h"

#include <QList>
#include <QString>

// The desktop menus' main categories, in the order the first ring shows them.
struct MainCategory {
    QString key;     // the Categories value, e.g. "AudioVideo"
    QString caption; // the group's name in the user's language
};
// Japanese names when the language is Japanese, English names otherwise.
QList<MainCategory> MainCategories(const QString& language);

// The main category an entry belongs to: the first main category its Categories name (Audio and
// Video alone count as AudioVideo); "" when it names none.
QString MainCategoryOf(const QStringList& categories);

// At most this many items a group.
inline constexpr int kMaxFirstRingItems = 12;

// The first ring made from the shown applications: one group per main category that has one, the
// first kMaxFirstRingItems of its applications by name in the language's order, each item
// starting the entry's file in the home folder. Empty when no application has a main category.
GroupList ApplicationGroups(const QList<platform::DesktopApp>& apps, const QString& language);

// An item that starts the application's entry: caption, comment, path (the entry's file) and
// the home folder as working folder.
ShortcutItemPtr ApplicationItem(const platform::DesktopApp& app);
