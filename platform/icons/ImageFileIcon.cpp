/*
 * Turns the bytes of a picture file into one square icon. Both public functions sort the bytes
 * with KindOf, so a picture that passes the test is drawn as the same kind it was recognised as.
 * Rasters are decoded at their stored size and then fitted, while an SVG is drawn directly at the
 * wanted size.
 */
#include "platform/icons/ImageFileIcon.h"

#include "formats/IconImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace platform {

namespace {

// Pictures beyond this are not icons; refusing them keeps a hostile header from costing memory.
constexpr int kMaxPictureSide = 8192;

enum class PictureKind { None, Png, Xpm, Svg };

// The leading bytes decide before the name does, so a PNG stored as "app.svg" is still read as a
// PNG. SVG has no fixed first bytes, which leaves its file ending as the test.
PictureKind KindOf(const QString& path, QByteArrayView bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    if (bytes.startsWith("/* XPM */"))
        return PictureKind::Xpm;
    const QString lower = path.toLower();
    if (lower.endsWith(".svg") || lower.endsWith(".svgz"))
        return PictureKind::Svg;
    return PictureKind::None;
}

QImage RenderSvg(QByteArrayView bytes, int size) {
    QSvgRenderer renderer(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (!renderer.isValid())
        return {};
    QSizeF box = renderer.defaultSize();
    if (box.isEmpty())
        box = QSizeF(size, size);
    // Keeps the proportions and centres the drawing: a 200 x 100 picture at size 32 becomes 32 x
    // 16, drawn 8 pixels from the top.
    box.scale(size, size, Qt::KeepAspectRatio);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF((size - box.width()) / 2, (size - box.height()) / 2,
                                     box.width(), box.height()));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage ReadRaster(QByteArrayView bytes, const char* format, int size) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The size comes from the header, before any pixels are decoded. When the header gives none,
    // read() decides.
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > kMaxPictureSide || stored.height() > kMaxPictureSide))
        return {};
    return FitIconImage(reader.read(), size);
}

} // namespace

bool IsImageIconFile(const QString& path, QByteArrayView bytes) {
    return KindOf(path, bytes) != PictureKind::None;
}

QImage ImageFileIcon(const QString& path, QByteArrayView bytes, int size) {
    switch (KindOf(path, bytes)) {
    case PictureKind::Png:
        return ReadRaster(bytes, "PNG", size);
    case PictureKind::Xpm:
        return ReadRaster(bytes, "XPM", size);
    case PictureKind::Svg:
        return RenderSvg(bytes, size);
    case PictureKind::None:
        break;
    }
    return {};
}

} // namespace platform
