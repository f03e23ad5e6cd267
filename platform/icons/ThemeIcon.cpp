/*
 * Finds icons by name in the desktop's icon theme and keeps the rendered results. Both lookups
 * first run EnsureIconTheme, which extends Qt's search paths and settles the theme names.
 * ThemeIcon then fills a shared cache keyed by name and size, while ThemeIconNames walks the theme
 * folders on disk and keeps its own list. The cache and the list are plain statics without a lock.
 */
#include "platform/icons/ThemeIcon.h"

#include "formats/IconImage.h"
#include "platform/core/Log.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QSet>

namespace platform {

namespace {

// $XDG_DATA_HOME and $XDG_DATA_DIRS, with the defaults of the base-directory rules.
QStringList XdgDataFolders() {
    QStringList folders;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + "/.local/share";
    // The user's own folder goes first, so it is searched ahead of the system folders.
    folders << home;
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = "/usr/local/share:/usr/share";
    for (const QString& d : dirs.split(':', Qt::SkipEmptyParts))
        folders << d;
    return folders;
}

// Keeps the order of the list: an item that is already there stays at its earlier place.
void AppendMissing(QStringList& list, const QString& item) {
    if (!list.contains(item))
        list << item;
}

// Rendered theme icons by name; names the theme lacks are kept as null images.
QHash<QString, QImage>& RenderedIcons() {
    static QHash<QString, QImage> icons;
    return icons;
}

} // namespace

void EnsureIconTheme() {
    static bool done = false;
    if (done)
        return;
    done = true;

    // Starts from the paths Qt already has, so the platform's own folders stay in front and the
    // XDG ones only add to them.
    QStringList searchPaths = QIcon::themeSearchPaths();
    AppendMissing(searchPaths, QDir::homePath() + "/.icons");
    QStringList pixmapPaths = QIcon::fallbackSearchPaths();
    for (const QString& folder : XdgDataFolders()) {
        AppendMissing(searchPaths, folder + "/icons");
        AppendMissing(pixmapPaths, folder + "/pixmaps");
    }
    QIcon::setThemeSearchPaths(searchPaths);
    QIcon::setFallbackSearchPaths(pixmapPaths);

    // A real theme such as "breeze" stays in charge and gets Adwaita only as its fallback, and
    // only when no other real fallback is set.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == "hicolor")
        QIcon::setThemeName("Adwaita");
    else if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
        QIcon::setFallbackThemeName("Adwaita");
    qCDebug(lcPlatform) << "icon theme" << QIcon::themeName() << "fallback"
                        << QIcon::fallbackThemeName() << "paths" << QIcon::themeSearchPaths();
}

QImage ThemeIcon(const QStringList& names, int size) {
    // The cast gives null both without an application and with a console-only one; pixmaps need
    // the GUI kind. Leaving here also means that such a call does not use up the single run of
    // EnsureIconTheme.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    EnsureIconTheme();
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        const QString key = name + '@' + QString::number(size);
        auto it = RenderedIcons().constFind(key);
        if (it == RenderedIcons().constEnd()) {
            QImage image;
            const QIcon icon = QIcon::fromTheme(name);
            // The device pixel ratio of 1.0 keeps a scaled screen from yielding a larger picture
            // than asked for.
            if (!icon.isNull())
                image = FitIconImage(icon.pixmap(QSize(size, size), 1.0).toImage(), size);
            // Null images are stored too, so a name the theme lacks is looked up once and then
            // skipped until ClearThemeIcons.
            it = RenderedIcons().insert(key, image);
        }
        if (!it->isNull())
            return *it;
    }
    return {};
}

QStringList ThemeIconNames() {
    static const QStringList names = [] {
        EnsureIconTheme();
        QSet<QString> found;
        QStringList themes{QIcon::themeName(), QIcon::fallbackThemeName(),
                           QStringLiteral("hicolor")};
        // An empty theme name would make the path the search root itself, and the walk would then
        // collect the icons of every theme below it.
        themes.removeAll(QString());
        themes.removeDuplicates();
        for (const QString& root : QIcon::themeSearchPaths()) {
            for (const QString& theme : themes) {
                QDirIterator it(
                    root + u'/' + theme,
                    {QStringLiteral("*.png"), QStringLiteral("*.svg"), QStringLiteral("*.xpm")},
                    QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    it.next();
                    // Only the last ending is cut, so "org.gnome.Files.png" gives
                    // "org.gnome.Files". The set merges the same icon found in several sizes or
                    // themes.
                    QString name = it.fileInfo().completeBaseName();
                    // "edit-copy-symbolic.symbolic.png" is the icon "edit-copy-symbolic".
                    if (name.endsWith(QLatin1String(".symbolic")))
                        name.chop(9);
                    found.insert(name);
                }
            }
        }
        QStringList sorted(found.begin(), found.end());
        sorted.sort();
        return sorted;
    }();
    return names;
}

void ClearThemeIcons() {
    RenderedIcons().clear();
}

} // namespace platform
