// Draws the "missing icon" picture and writes resources/program/notfound.ico: one icon with
// 16, 32 and 48 pixel images, 32 bits per pixel with alpha and a matching AND mask.
//
// Build and run from the project root:
//   g++ -std=c++20 -fPIC resources/tools/make_notfound_ico.cpp $(pkg-config --cflags --libs Qt6Gui)
//   -o make_notfound_ico QT_QPA_PLATFORM=offscreen ./make_notfound_ico
//   resources/program/notfound.ico

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <cstdio>

namespace {

// A page with a folded corner, drawn dashed because it is not there, and a question mark.
QImage DrawMissing(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing below uses a 48-unit square, whatever the image size. At 16 pixels one unit is a
    // third of a pixel, so the 3.0 pen gives a 1 pixel line where 2.0 would give about 0.67; hence
    // the wider pens for small sizes.
    p.scale(size / 48.0, size / 48.0);

    const qreal fold = 11;
    QPainterPath page;
    page.moveTo(9, 4);
    // The top edge stops at x = 28, and the next point (39, 15) cuts the corner off diagonally.
    page.lineTo(39 - fold, 4);
    page.lineTo(39, 4 + fold);
    page.lineTo(39, 44);
    page.lineTo(9, 44);
    page.closeSubpath();
    p.fillPath(page, QColor(246, 246, 246));
    QPen outline(QColor(128, 128, 128), size >= 32 ? 2.0 : 3.0);
    // Dash lengths count in pen widths: with the 2.0 pen, 5 units drawn and 3 left open.
    outline.setDashPattern({2.5, 1.5});
    outline.setJoinStyle(Qt::MiterJoin);
    p.strokePath(page, outline);

    QPainterPath corner;
    corner.moveTo(39 - fold, 4);
    corner.lineTo(39 - fold, 4 + fold);
    corner.lineTo(39, 4 + fold);
    QPen solid(QColor(128, 128, 128), size >= 32 ? 2.0 : 3.0);
    solid.setJoinStyle(Qt::MiterJoin);
    p.strokePath(corner, solid);

    // Question mark: a hook and a dot.
    QPainterPath hook;
    hook.moveTo(18.5, 20);
    // Starts at the left end of the circle and sweeps 220 degrees clockwise over the top to the
    // lower right; the line to the stem follows from there.
    hook.arcTo(QRectF(18.5, 14, 11, 11), 180, -220);
    hook.lineTo(24, 30.5);
    QPen mark(QColor(200, 40, 40), size >= 32 ? 3.5 : 5.0, Qt::SolidLine, Qt::RoundCap,
              Qt::RoundJoin);
    p.strokePath(hook, mark);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QPointF(24, 36.5), size >= 32 ? 2.2 : 3.0, size >= 32 ? 2.2 : 3.0);
    p.end();
    // DibImage reads the pixels raw, so they must leave here with straight, not premultiplied,
    // alpha.
    return image.convertToFormat(QImage::Format_ARGB32);
}

void PutU16(QByteArray& out, quint16 v) {
    const quint16 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}
void PutU32(QByteArray& out, quint32 v) {
    const quint32 le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// One icon image as stored in an .ico: BITMAPINFOHEADER, BGRA rows bottom-up, AND mask rows.
QByteArray DibImage(const QImage& image) {
    const int w = image.width(), h = image.height();
    QByteArray out;
    PutU32(out, 40);
    PutU32(out, quint32(w));
    // The height counts the colour rows and the mask rows together: 32 for a 16 pixel image.
    PutU32(out, quint32(2 * h));
    PutU16(out, 1);
    PutU16(out, 32);
    // Compression 0 means plain pixels; the other five zeros fill the header up to its 40 bytes.
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
    // Mask rows hold one bit per pixel, padded to 4 bytes: width 16 gives 4 bytes, width 48 gives
    // 8.
    const int stride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // A set bit marks a fully transparent pixel, the leftmost pixel in the highest bit: x
            // = 10 sets 0x20 in byte 1. Partly transparent pixels stay unmasked.
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    return out;
}

QByteArray IcoFile(const QList<QImage>& images) {
    QByteArray out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, quint16(images.size()));
    QList<QByteArray> data;
    for (const QImage& image : images)
        data << DibImage(image);
    // Image data starts after the 6-byte header and one 16-byte entry per image, at 54 for three
    // images. A 16 pixel image takes 40 + 1024 + 64 = 1128 bytes, so the second starts at 1182.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        // The size field is a single byte, in which 0 stands for 256.
        out.append(char(images[i].width() >= 256 ? 0 : images[i].width()));
        out.append(char(images[i].height() >= 256 ? 0 : images[i].height()));
        out.append(char(0));
        out.append(char(0));
        PutU16(out, 1);
        PutU16(out, 32);
        PutU32(out, quint32(data[i].size()));
        PutU32(out, offset);
        offset += quint32(data[i].size());
    }
    // Must keep the order of the entries above, whose offsets were summed in that order.
    for (const QByteArray& d : data)
        out.append(d);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
        return 2;
    }
    const QByteArray ico = IcoFile({DrawMissing(16), DrawMissing(32), DrawMissing(48)});
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
