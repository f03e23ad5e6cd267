#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The application's icon, drawn from its vector artwork (resources/kurolo.svg). The build makes
// the theme's PNG sizes with the same drawing, so the windows, the tray and the menus agree.

// Sizes the icon comes in: the theme's PNGs, tray slots of 22 and 24 pixels, window lists.
inline constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The artwork of svgFile at size × size pixels, transparent around the ring; null when the
// file cannot be read.
QImage RenderAppIcon(const QString& svgFile, int size);

// Every window's icon and the tray picture, with an image at each of kAppIconSizes.
QIcon AppIcon();
