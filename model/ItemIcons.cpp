#include "model/ItemIcons.h"

#include "model/RegionConversion.h"
#include "platform/icons/IconSource.h"

#include <QHash>

namespace {

ItemIconFunctions& Functions() {
    static ItemIconFunctions f;
    return f;
}

// Keys of images that are gone are never handed out again, so the cache is bounded by
// dropping it when it grows past what any real item file needs.
constexpr qsizetype kMaxCachedRegions = 4096;

QHash<qint64, std::optional<QRegion>>& RegionCache() {
    static QHash<qint64, std::optional<QRegion>> cache;
    return cache;
}

} // namespace

QImage ItemShellIcon(const QString& path) {
    const auto& f = Functions();
    return f.shellIcon ? f.shellIcon(path) : platform::GetShellIcon(path);
}

QImage ItemFileIcon(const QString& path, int index) {
    const auto& f = Functions();
    return f.fileIcon ? f.fileIcon(path, index) : platform::GetFileIcon(path, index);
}

std::optional<QRegion> ItemIconRegion(const QImage& icon) {
    if (icon.isNull())
        return std::nullopt;
    auto& cache = RegionCache();
    const qint64 key = icon.cacheKey();
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const auto& f = Functions();
    std::optional<QRegion> region = f.iconToRegion ? f.iconToRegion(icon) : IconToRegion(icon);
    if (cache.size() >= kMaxCachedRegions)
        cache.clear();
    cache.insert(key, region);
    return region;
}

void SetItemIconFunctionsForTesting(const ItemIconFunctions& functions) {
    Functions() = functions;
    ClearItemIconRegionCache();
}

void ClearItemIconRegionCache() {
    RegionCache().clear();
}
