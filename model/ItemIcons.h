#pragma once

#include <QImage>
#include <QRegion>
#include <QString>
#include <functional>
#include <optional>

// Where items get their icons and icon regions. Regions are cached per icon image
// (QImage::cacheKey): the icon source hands out shared copies of one image per source, so
// thousands of items with a few hundred sources convert a few hundred masks.

QImage ItemShellIcon(const QString& path);
QImage ItemFileIcon(const QString& path, int index);
// The icon's opaque pixels relative to its top-left corner; none for a null icon.
std::optional<QRegion> ItemIconRegion(const QImage& icon);

// Tests replace the icon and region sources; an empty function means the real one.
// Replacing them also empties the region cache.
struct ItemIconFunctions {
    std::function<QImage(const QString&)> shellIcon;
    std::function<QImage(const QString&, int)> fileIcon;
    std::function<std::optional<QRegion>(const QImage&)> iconToRegion;
};
void SetItemIconFunctionsForTesting(const ItemIconFunctions& functions);
void ClearItemIconRegionCache();
