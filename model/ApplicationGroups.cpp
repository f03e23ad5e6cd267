/*
 * Builds a starting set of groups from a list of desktop applications. ApplicationGroups walks the
 * main categories in table order, collects the shown applications that MainCategoryOf assigns to
 * each, sorts them by name and turns them into items with ApplicationItem; a category without
 * members yields no group. The kCategories table serves both sides: its keys decide where an
 * application goes, and its names become the group captions.
 */
#include "model/ApplicationGroups.h"

#include <QCollator>
#include <QDir>
#include <QLocale>

namespace {

struct CategoryName {
    const char* key;
    const char16_t* japanese;
    const char* english;
};

// The freedesktop menu's main categories with the names menus give them.
constexpr CategoryName kCategories[] = {
    {"Network", u"インターネット", "Internet"},
    {"Office", u"オフィス", "Office"},
    {"Graphics", u"グラフィックス", "Graphics"},
    {"AudioVideo", u"サウンドとビデオ", "Sound and Video"},
    {"Development", u"開発", "Development"},
    {"Game", u"ゲーム", "Games"},
    {"Education", u"教育", "Education"},
    {"Science", u"科学", "Science"},
    {"Settings", u"設定", "Settings"},
    {"System", u"システム", "System"},
    {"Utility", u"ユーティリティ", "Utilities"},
};

// The character after ja is checked too, so ja_JP.UTF-8 passes but another code that merely begins
// with ja, such as jav, does not.
bool IsJapanese(const QString& language) {
    return language == u"ja" || language.startsWith(u"ja_") || language.startsWith(u"ja.") ||
           language.startsWith(u"ja@");
}

} // namespace

QList<MainCategory> MainCategories(const QString& language) {
    const bool japanese = IsJapanese(language);
    QList<MainCategory> out;
    for (const CategoryName& c : kCategories)
        out.append({QString::fromLatin1(c.key),
                    japanese ? QString::fromUtf16(c.japanese) : QString::fromLatin1(c.english)});
    return out;
}

QString MainCategoryOf(const QStringList& categories) {
    // The entry's own order decides, not the table's: Qt, Video, Network gives AudioVideo, because
    // Qt is not in the table and Video is mapped before the lookup. With one result per entry, an
    // application lands in at most one group.
    for (QString c : categories) {
        if (c == u"Audio" || c == u"Video")
            c = QStringLiteral("AudioVideo");
        for (const CategoryName& known : kCategories)
            if (c == QLatin1String(known.key))
                return c;
    }
    return {};
}

ShortcutItemPtr ApplicationItem(const platform::DesktopApp& app) {
    auto item = std::make_shared<ShortcutItem>();
    item->SetCaption(app.name);
    item->SetComment(app.comment);
    item->SetPath(app.file);
    // Where a menu starts it; the entry's Path key, when it has one, still wins at the launch.
    item->SetDirPath(QDir::homePath());
    return item;
}

GroupList ApplicationGroups(const QList<platform::DesktopApp>& apps, const QString& language) {
    // "ja_JP.UTF-8" and "de_DE@euro" name their locale before the codeset and modifier.
    QCollator collator{QLocale(language.section(u'.', 0, 0).section(u'@', 0, 0))};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Digits compare as numbers, so Tool 2 sorts before Tool 10.
    collator.setNumericMode(true);
    GroupList groups;
    for (const MainCategory& category : MainCategories(language)) {
        QList<const platform::DesktopApp*> members;
        for (const platform::DesktopApp& app : apps)
            if (app.shown && MainCategoryOf(app.categories) == category.key)
                members << &app;
        if (members.isEmpty())
            continue;
        std::stable_sort(members.begin(), members.end(),
                         [&](const platform::DesktopApp* a, const platform::DesktopApp* b) {
                             return collator.compare(a->name, b->name) < 0;
                         });
        auto group = std::make_shared<Group>();
        group->SetCaption(category.caption);
        for (int i = 0; i < members.size() && i < kMaxFirstRingItems; ++i) {
            const ShortcutItemPtr item = ApplicationItem(*members[i]);
            // A new group already holds one blank item; the first application replaces it, since
            // adding would leave the blank in front.
            if (i == 0)
                group->SetItem(0, item);
            else
                group->Add(item);
        }
        groups.append(group);
    }
    return groups;
}
