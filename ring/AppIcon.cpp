#include "ring/AppIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resources sit in a static library; registering them by hand keeps the linker from
// dropping them.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

QImage RenderAppIcon(const QString& svgFile, int size) {
    QSvgRenderer svg(svgFile);
    if (!svg.isValid() || size <= 0)
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QIcon AppIcon() {
    // Drawn once per size: a tray host asks for its slot size, not for a scaled 256.
    static const QIcon icon = [] {
        InitResources();
        QIcon made;
        for (int size : kAppIconSizes) {
            const QImage image = RenderAppIcon(QStringLiteral(":/kurolo/kurolo.svg"), size);
            if (!image.isNull())
                made.addPixmap(QPixmap::fromImage(image));
        }
        return made;
    }();
    return icon;
}
