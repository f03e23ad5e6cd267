// Renders the application icon's PNG sizes for the icon theme at build time.
// Usage: render_icon SVG OUTDIR  (writes OUTDIR/<n>x<n>/apps/kurolo.png for every size)
#include "ring/AppIcon.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_icon SVG OUTDIR\n");
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    for (int size : kAppIconSizes) {
        const QImage image = RenderAppIcon(svg, size);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (image.isNull() || !QDir().mkpath(folder) ||
            !image.save(folder + QStringLiteral("/kurolo.png"), "PNG")) {
            std::fprintf(stderr, "render_icon: cannot make the %d px icon from %s\n", size,
                         argv[1]);
            return 1;
        }
    }
    return 0;
}
