#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <functional>

namespace platform {

// Icon look-ups by (kind, path, index), "none" included, so that reloading the item file after
// an edit reads no icon file again. Each entry remembers the file's size and modification time
// and is looked up again when they change.
class IconCache {
public:
    enum class Kind { ShellIcon, FileIcon, FileIconCount };

    struct Entry {
        QImage image; // null for "no icon"
        int count = 0;
    };

    static IconCache& instance();

    // The cached entry for the key while the file is unchanged; otherwise compute's, stored.
    Entry get(Kind kind, const QString& path, int index, const std::function<Entry()>& compute);
    void clear() { m_entries.clear(); }
    qsizetype size() const { return m_entries.size(); }

private:
    struct Key {
        Kind kind;
        QString path;
        int index;
        bool operator==(const Key&) const = default;
    };
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };
    struct Stored {
        Entry entry;
        Stamp stamp;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, int(key.kind), key.path, key.index);
    }
    static Stamp StampOf(const QString& path);

    QHash<Key, Stored> m_entries;
};

} // namespace platform
