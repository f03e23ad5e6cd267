#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

// Stands in for the icon source and the mask conversion while alive, so tests see which icon
// an item asked for. An existing file gets one image per (kind, path, index), handed out as
// shared copies as the icon source does; a missing one gets none. Every icon's region is the
// square kOpaque.
class FakeItemIcons {
public:
    struct Call {
        QString kind; // "shell" or "file"
        QString path;
        int index;
    };
    static inline const QRect kOpaque{6, 6, 20, 20};

    FakeItemIcons();
    ~FakeItemIcons();

    const QList<Call>& calls() const { return m_calls; }
    int conversions() const { return m_conversions; }
    void clear() { m_calls.clear(); }
    // The image handed out for a source (null when none was).
    QImage icon(const QString& kind, const QString& path, int index = -1) const;

private:
    QImage Get(const QString& kind, const QString& path, int index);
    QList<Call> m_calls;
    QHash<QString, QImage> m_images;
    int m_conversions = 0;
};
