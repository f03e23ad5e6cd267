/*
 * Stands in for the item icon functions during a test. The constructor installs lambdas that hold
 * this object's address, and the destructor installs an empty set, so the object must live as long
 * as icons are requested. Requests are recorded, and the images made are kept by key.
 */
#include "FakeItemIcons.h"

#include "model/ItemIcons.h"

#include <QFileInfo>

namespace {
QString Key(const QString& kind, const QString& path, int index) {
    return kind + u'|' + path + u'|' + QString::number(index);
}
} // namespace

FakeItemIcons::FakeItemIcons() {
    ItemIconFunctions f;
    f.shellIcon = [this](const QString& path) { return Get(QStringLiteral("shell"), path, -1); };
    f.fileIcon = [this](const QString& path, int index) {
        return Get(QStringLiteral("file"), path, index);
    };
    f.iconToRegion = [this](const QImage& icon) -> std::optional<QRegion> {
        // Counted before the null test, so failed conversions count too.
        ++m_conversions;
        if (icon.isNull())
            return std::nullopt;
        return QRegion(kOpaque);
    };
    SetItemIconFunctionsForTesting(f);
}

FakeItemIcons::~FakeItemIcons() {
    SetItemIconFunctionsForTesting({});
}

QImage FakeItemIcons::icon(const QString& kind, const QString& path, int index) const {
    // Just looks up: an icon not yet requested gives a null image.
    return m_images.value(Key(kind, path, index));
}

QImage FakeItemIcons::Get(const QString& kind, const QString& path, int index) {
    // Recorded first, so requests for missing files show up as well.
    m_calls.append({kind, path, index});
    if (!QFileInfo::exists(path))
        return {};
    const QString key = Key(kind, path, index);
    auto it = m_images.find(key);
    if (it == m_images.end()) {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // The colour derives from the key, and the alpha is forced to opaque.
        const QRgb colour = QRgb(qHash(key)) | 0xff000000u;
        for (int y = kOpaque.top(); y <= kOpaque.bottom(); ++y)
            for (int x = kOpaque.left(); x <= kOpaque.right(); ++x)
                img.setPixel(x, y, colour);
        it = m_images.insert(key, img);
    }
    return *it;
}
