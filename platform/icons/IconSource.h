#pragma once

#include <QImage>
#include <QString>

namespace platform {

// Icons as the ring draws them: 32 x 32 ARGB32 images whose alpha is the mask (0 = transparent).
// A null image means "no icon".

// The icon the desktop shows for a path: the icon theme's icon for its type (folders,
// .desktop files by their Icon key, documents by MIME type); null when the path does not exist.
// A program (an absolute path, or a bare name found on PATH) shows the icon of the desktop
// entry that starts it, the generic program icon when no entry names it. An .ico file shows its
// own icon, a PE program its first icon group.
QImage GetShellIcon(const QString& path);

// Icon number index inside a file: an .ico's images, a PE .exe/.dll's icon groups, or the one
// icon of a PNG, SVG or XPM file, of a desktop entry (its Icon), of a program (its entry's
// icon) or of a theme icon name (IsThemeIconName). Null when there is no such icon.
// As with the Windows extraction, a negative index names a PE icon group by its resource ID.
QImage GetFileIcon(const QString& path, int index);

// How many icons GetFileIcon can take from the file (0 when none). An .ico file holds one icon.
int GetFileIconCount(const QString& path);

// Whether an icon path is an icon name of the theme ("accessories-calculator") rather than a
// file: letters, digits and "-_.+" only, so no Windows or Linux path is one, and no name that
// ends like an icon-bearing file ("shell32.dll", "app.ico"), which stays a relative path.
bool IsThemeIconName(const QString& text);

// The icon a desktop entry's Icon value names: an absolute file, or a name looked up in the icon
// theme and then in the pixmaps folders. Null when there is none.
QImage DesktopEntryIcon(const QString& icon);

// Results are cached per (kind, path, index) and looked up again when the file changes;
// this forgets all of them, theme icons included.
void ClearIconCache();

} // namespace platform
