/*
 * Finds the picture for a file, a program or a theme icon name. The three public getters look in
 * IconCache first and run ReadShellIcon, ReadFileIcon or ReadFileIconCount on a miss. Those tell
 * icon, program and image files by their bytes, and otherwise go by way of desktop entries and the
 * theme. DesktopEntryIcon leads back into GetFileIcon when an entry names a file, so look-ups can
 * nest. Each getter first makes sure that a change in the application index clears the cache.
 */
#include "platform/icons/IconSource.h"

#include "formats/IcoReader.h"
#include "formats/PeIconReader.h"
#include "platform/apps/ApplicationIndex.h"
#include "platform/apps/ProgramOnPath.h"
#include "platform/files/RegularFile.h"
#include "platform/icons/IconCache.h"
#include "platform/icons/ImageFileIcon.h"
#include "platform/icons/ThemeIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <unistd.h>

namespace platform {

namespace {

constexpr int kIconSize = 32;
constexpr qint64 kMaxCopiedFile = 256 * 1024 * 1024; // when a file cannot be mapped
constexpr qint64 kMaxDesktopEntry = 1024 * 1024;

// A regular file's bytes, mapped where possible so that large programs are not copied.
class FileBytes {
public:
    // Any failure, and an empty file too, leaves the view empty; callers get no error and simply
    // find no icon in it.
    explicit FileBytes(const QString& path) {
        const int fd = OpenRegularFile(path);
        if (fd < 0)
            return;
        // From here on m_file closes the descriptor; only when this open fails must it be closed
        // by hand.
        if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return;
        }
        const qint64 size = m_file.size();
        if (size <= 0)
            return;
        if (uchar* p = m_file.map(0, size)) {
            // The view points into the mapping, which lasts as long as m_file. So whoever takes
            // bytes() must keep the FileBytes object alive while using them.
            m_view = QByteArrayView(p, size);
        } else if (size <= kMaxCopiedFile) {
            m_copy = m_file.readAll();
            m_view = m_copy;
        }
    }
    QByteArrayView bytes() const { return m_view; }

private:
    QFile m_file;
    QByteArray m_copy;
    QByteArrayView m_view;
};

// Declared ahead because SingleIcon needs them, while their bodies need DesktopEntryIcon, which is
// defined further down.
QImage EntryIconOfProgram(const QString& path);
QImage DesktopFileIcon(const QString& path);
bool IsDesktopFile(const QString& path) {
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive) &&
           QFileInfo(path).isFile();
}

// The one icon a file or name stands for beyond the icon files: a theme icon name, a desktop
// entry's Icon, a program's entry's icon. Null when it stands for none.
QImage SingleIcon(const QString& path) {
    if (IsThemeIconName(path)) {
        // A program's name first, as the ring shows its item; the theme's name lookup falls
        // back to shorter names ("tool-editor" finds "tool") and would find another icon.
        const QString program = ProgramOnPath(path);
        if (QImage image = program.isEmpty() ? QImage() : EntryIconOfProgram(program);
            !image.isNull())
            return image;
        return ThemeIcon({path}, kIconSize);
    }
    if (IsDesktopFile(path))
        return DesktopFileIcon(path);
    return EntryIconOfProgram(path);
}

// Only Windows program files can hold more than one icon here, so the index is passed on for them
// alone; everything else has an icon at 0 and none at other indexes. Names and desktop entries are
// settled first, without opening the file for its bytes.
QImage ReadFileIcon(const QString& path, int index) {
    if (IsThemeIconName(path) || IsDesktopFile(path))
        return index == 0 ? SingleIcon(path) : QImage();
    const FileBytes file(path);
    const QByteArrayView bytes = file.bytes();
    if (IsIcoFile(bytes))
        return index == 0 ? IcoFileIcon(bytes, kIconSize) : QImage();
    if (IsPeFile(bytes))
        return PeIconGroupIcon(bytes, index, kIconSize);
    if (IsImageIconFile(path, bytes))
        return index == 0 ? ImageFileIcon(path, bytes, kIconSize) : QImage();
    // No known icon format: an executable can still have the icon of its menu entry.
    return index == 0 ? EntryIconOfProgram(path) : QImage();
}

// Goes through the same tests in the same order as ReadFileIcon, so that the count fits what that
// returns for each index. A kind added to one needs adding to the other. Single icons are actually
// loaded, as one that cannot be read counts as 0.
int ReadFileIconCount(const QString& path) {
    if (IsThemeIconName(path) || IsDesktopFile(path))
        return SingleIcon(path).isNull() ? 0 : 1;
    const FileBytes file(path);
    const QByteArrayView bytes = file.bytes();
    if (IsIcoFile(bytes))
        return IcoFileIcon(bytes, kIconSize).isNull() ? 0 : 1;
    if (IsPeFile(bytes))
        return PeIconGroupCount(bytes);
    if (IsImageIconFile(path, bytes))
        return ImageFileIcon(path, bytes, kIconSize).isNull() ? 0 : 1;
    return EntryIconOfProgram(path).isNull() ? 0 : 1;
}

// The [Desktop Entry] group's values of a .desktop file.
struct DesktopEntry {
    QString icon;
    QString type;
};

DesktopEntry ReadDesktopEntry(const QString& path) {
    DesktopEntry entry;
    const FileReadResult read = ReadRegularFile(path, kMaxDesktopEntry);
    // A file over the cap is dropped whole rather than used in part.
    if (!read.ok())
        return entry;
    bool inGroup = false;
    const QString text = QString::fromUtf8(read.bytes);
    for (QStringView line : QStringView(text).split('\n')) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            // Another group's header ends this one, so the Icon of a "[Desktop Action new]" group
            // does not replace the entry's own.
            inGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inGroup || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        // Only the exact key counts: "Icon[de]" is passed over. If a key comes twice in the group,
        // the last one wins.
        const QStringView key = line.left(eq).trimmed();
        // Turns the escape for a space into a space: "Icon = my\sapp" gives "my app". Other
        // escapes stay as they are.
        const QString value = line.mid(eq + 1).trimmed().toString().replace("\\s", " ");
        if (key == u"Icon")
            entry.icon = value;
        else if (key == u"Type")
            entry.type = value;
    }
    return entry;
}

} // namespace

// Takes an Icon value in its three forms: an absolute path is read as a file, anything else is
// looked up in the theme and then in the pixmaps folders. Null when none of them has it.
QImage DesktopEntryIcon(const QString& icon) {
    if (icon.isEmpty())
        return {};
    if (QDir::isAbsolutePath(icon))
        return GetFileIcon(icon, 0);
    QStringList names{icon};
    const QString lower = icon.toLower();
    // Some entries give a file name where a theme name belongs: "tool.png" is looked up as
    // "tool.png" and as "tool". The three endings are 4 characters long, which chopped(4) relies
    // on.
    for (const char* ext : {".png", ".svg", ".xpm"}) {
        if (lower.endsWith(ext))
            names << icon.chopped(4);
    }
    if (const QImage image = ThemeIcon(names, kIconSize); !image.isNull())
        return image;
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The default that the XDG base directory specification gives for an unset or empty variable.
    if (dirs.isEmpty())
        dirs = "/usr/local/share:/usr/share";
    for (const QString& dir : dirs.split(':', Qt::SkipEmptyParts)) {
        // The bare name goes first, for values that already have an ending. For "tool" in
        // /usr/share the order is /usr/share/pixmaps/tool, then tool.png, tool.svg and tool.xpm. A
        // file that gives no picture does not end the search.
        for (const char* ext : {"", ".png", ".svg", ".xpm"}) {
            const QString candidate = dir + "/pixmaps/" + icon + ext;
            if (QFileInfo(candidate).isFile()) {
                if (const QImage image = GetFileIcon(candidate, 0); !image.isNull())
                    return image;
            }
        }
    }
    return {};
}

namespace {

// Lists names from the exact type to the general: its own icon, its ancestors' icons, then the
// generic ones.
QStringList MimeIconNames(const QMimeType& mime) {
    QStringList names{mime.iconName(), mime.genericIconName()};
    QMimeDatabase db;
    for (const QString& parent : mime.allAncestors()) {
        const QMimeType p = db.mimeTypeForName(parent);
        names << p.iconName() << p.genericIconName();
    }
    names << (mime.inherits("text/plain") ? "text-x-generic" : "application-x-generic")
          << "text-x-generic";
    // Many types have this one as an ancestor, which would put it ahead of the generic names, so
    // it is taken out and added again near the end.
    names.removeAll(QString("application-octet-stream")); // only an unknown type's last resort
    names << "application-octet-stream"
          << "unknown";
    return names;
}

// The icon of the desktop entry that starts the program (Exec, then TryExec), as menus show it;
// null when it is no program or no entry names it.
QImage EntryIconOfProgram(const QString& path) {
    const QFileInfo info(path);
    // Checked before the index is asked: folders are often executable too, but are not files.
    if (!info.isFile() || !info.isExecutable())
        return {};
    const DesktopApp* app = ApplicationIndex::instance().appForProgram(path);
    return app ? DesktopEntryIcon(app->icon) : QImage();
}

QImage DesktopFileIcon(const QString& path) {
    return DesktopEntryIcon(ReadDesktopEntry(path).icon);
}

bool IsProgram(const QFileInfo& info, const QMimeType& mime) {
    if (!info.isExecutable())
        return false;
    // A file of unknown type (isDefault) counts as a program when its executable bit is set. An
    // executable text script does not count here and gets the icon of its own type.
    return mime.inherits("application/x-executable") ||
           mime.name() == "application/x-pie-executable" ||
           mime.name() == "application/x-sharedlib" || mime.isDefault();
}

// Tries the sources from the most particular to the most general: folder, desktop entry, icons
// inside the file, the program's menu entry, then the theme's icon for the type. A file or folder
// that exists thus ends at a theme look-up, while a name that leads to nothing gives null.
QImage ReadShellIcon(const QString& given) {
    // A bare name is the program on PATH that the launcher would run.
    const QString onPath = ProgramOnPath(given);
    const QString path = onPath.isEmpty() ? given : onPath;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    if (info.isDir())
        return ThemeIcon({"folder", "inode-directory"}, kIconSize);

    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info);
    // Entry icon first, then a picture for the entry's Type. An entry with neither goes on below
    // like any other file.
    if (info.isFile() && info.suffix().compare("desktop", Qt::CaseInsensitive) == 0) {
        const DesktopEntry entry = ReadDesktopEntry(path);
        if (const QImage image = DesktopEntryIcon(entry.icon); !image.isNull())
            return image;
        if (entry.type == "Application")
            return ThemeIcon({"application-x-executable"}, kIconSize);
        if (entry.type == "Link")
            return ThemeIcon({"text-html", "emblem-symbolic-link", "text-x-generic"}, kIconSize);
        if (entry.type == "Directory")
            return ThemeIcon({"folder"}, kIconSize);
    }
    if (info.isFile()) {
        // Icon files show themselves; Windows programs show their first icon.
        const FileBytes file(path);
        const QByteArrayView bytes = file.bytes();
        if (IsIcoFile(bytes)) {
            if (const QImage image = GetFileIcon(path, 0); !image.isNull())
                return image;
        } else if (info.suffix().compare("exe", Qt::CaseInsensitive) == 0 && IsPeFile(bytes)) {
            // A program without a usable icon of its own falls through to its menu entry and then
            // to the type's icon.
            if (const QImage image = GetFileIcon(path, 0); !image.isNull())
                return image;
        }
    }
    if (const QImage image = EntryIconOfProgram(path); !image.isNull())
        return image;
    if (info.isFile() && IsProgram(info, mime))
        return ThemeIcon({"application-x-executable"}, kIconSize);
    return ThemeIcon(MimeIconNames(mime), kIconSize);
}

} // namespace

namespace {

// Icons that came from the applications' entries go stale when an applications folder changes.
void ForgetIconsWhenApplicationsChange() {
    // The static's initializer runs once, so however often the getters call this, there is a
    // single connection and one clear for each change. File stamps cannot catch this case: the
    // program's file stays the same while its entry changes.
    static const bool connected = [] {
        QObject::connect(&ApplicationIndex::instance(), &ApplicationIndex::changed,
                         [] { IconCache::instance().clear(); });
        return true;
    }();
    Q_UNUSED(connected);
}

} // namespace

// Tells a name from a path by its characters alone: "tool-editor" and "org.example.Tool" are
// names, while "icons/tool" has a slash and "my tool" a space, so they are paths. An empty text is
// neither.
bool IsThemeIconName(const QString& text) {
    if (text.isEmpty() || text.size() > 255)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '-' || u == '_' || u == '.' || u == '+';
        if (!ok)
            return false;
    }
    // A file name such as "shell32.dll" or "app.ico" stays a (relative) path, as on Windows.
    static const char* const kFileSuffixes[] = {".ico", ".icl",  ".exe", ".dll",    ".png",
                                                ".svg", ".svgz", ".xpm", ".desktop"};
    for (const char* suffix : kFileSuffixes)
        if (text.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return false;
    // The folder's own names pass the character test, but mean a folder.
    return text != u"." && text != u"..";
}

// The index is fixed at 0, as a shell look-up has one answer for each path. The cache key holds
// the text as given, so a bare name and the full path it leads to are two entries.
QImage GetShellIcon(const QString& path) {
    ForgetIconsWhenApplicationsChange();
    return IconCache::instance()
        .get(IconCache::Kind::ShellIcon, path, 0,
             [&] {
                 return IconCache::Entry{ReadShellIcon(path), 0};
             })
        .image;
}

// The lambda takes path and index by reference, which is fine because get runs it before returning
// and does not store it.
QImage GetFileIcon(const QString& path, int index) {
    if (path.isEmpty())
        return {};
    ForgetIconsWhenApplicationsChange();
    return IconCache::instance()
        .get(IconCache::Kind::FileIcon, path, index,
             [&] {
                 return IconCache::Entry{ReadFileIcon(path, index), 0};
             })
        .image;
}

// Counts are cached under a kind of their own, with a null image. Sharing the FileIcon kind would
// let the count and the icon at index 0 overwrite each other.
int GetFileIconCount(const QString& path) {
    if (path.isEmpty())
        return 0;
    ForgetIconsWhenApplicationsChange();
    return IconCache::instance()
        .get(IconCache::Kind::FileIconCount, path, 0,
             [&] {
                 return IconCache::Entry{{}, ReadFileIconCount(path)};
             })
        .count;
}

// Theme icons are kept apart from IconCache, so both must be cleared; otherwise a fresh look-up
// could still get an old theme picture.
void ClearIconCache() {
    IconCache::instance().clear();
    ClearThemeIcons();
}

} // namespace platform
