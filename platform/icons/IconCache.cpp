/*
 * Remembers icon results in one process-wide hash and hands them out again while the file's stamp
 * (existence, size, modification time) is the same. Nothing here takes a lock.
 */
#include "platform/icons/IconCache.h"

#include <QFileInfo>

namespace platform {

IconCache& IconCache::instance() {
    static IconCache cache;
    return cache;
}

IconCache::Stamp IconCache::StampOf(const QString& path) {
    const QFileInfo info(path);
    // Missing files share one default stamp, so a "none" stays cached until the file appears or
    // the cache is cleared.
    if (path.isEmpty() || !info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

IconCache::Entry IconCache::get(Kind kind, const QString& path, int index,
                                const std::function<Entry()>& compute) {
    // Stamped before reading, so a file that changes meanwhile is read again next time.
    const Stamp stamp = StampOf(path);
    const Key key{kind, path, index};
    const auto it = m_entries.constFind(key);
    if (it != m_entries.constEnd() && it->stamp == stamp)
        return it->entry;
    // compute may itself call get and add entries, so the iterator from above must not be used
    // after it.
    const Entry entry = compute();
    m_entries.insert(key, Stored{entry, stamp});
    return entry;
}

} // namespace platform
