#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace platform {

// Makes the freedesktop icon theme usable without a desktop session: when the platform names no
// theme (or only hicolor), Adwaita is used with the XDG data folders as search path, and Adwaita
// becomes the fallback theme so that every theme finds the standard names. Runs once.
void EnsureIconTheme();

// The first of names that the icon theme has, rendered at size x size (ARGB32, alpha as mask).
// Null when the theme has none of them or there is no GUI application to render with.
QImage ThemeIcon(const QStringList& names, int size = 32);

// The icon names of the current theme, its fallback and hicolor, sorted; read once.
QStringList ThemeIconNames();

// Forgets the rendered theme icons (they are kept per name and size).
void ClearThemeIcons();

} // namespace platform
